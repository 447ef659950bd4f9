// The render system draws a whole scene headless: camera background, sprite renderers and other
// world drawables in drawing order, and screenshots at game times.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/StillLayer.h"
#include "platform/scene/Template.h"
#include "support/HeadlessRenderFixture.h"
#include "support/ScopedTempDir.h"

namespace ct {
namespace {

using test::Describe;
using test::Near;

// A filled world rectangle, the kind of thing a map's road surface draws.
class BoxDrawable : public WorldDrawable {
public:
    Vec2 size{1, 1};
    Color color{0, 1, 0, 1};
    void DrawWorld(Draw2D& draw) override { draw.FillRect(gameObject().position().xy(), size, color); }
};

Color PixelOf(SDL_Surface* s, int x, int y) {
    Uint32 value = 0;
    auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
    std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, s->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

class RenderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        SpriteCache::SetAssetRoot(test::TestArtDir().string());
        renderer = std::make_unique<RenderSystem>(true);
        ASSERT_TRUE(renderer->device().IsOpen());
        world.AddSystem(renderer.get());
        // 16 units of height on 960 pixels: 60 pixels per unit, world (0, 0) at (270, 480).
        GameObject* cam = world.CreateObject("Main Camera");
        cam->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 8;
        camera->backgroundColor = kBackground;
    }
    void TearDown() override {
        world.RemoveSystem(renderer.get());
        renderer.reset();
        SpriteCache::SetAssetRoot("");
        Log::SetEchoToStderr(true);
    }
    SpriteRenderer* AddSprite(const char* name, Vec2 at, Color tint, int order) {
        GameObject* o = world.CreateObject(name);
        o->SetPosition({at, 0});
        o->SetLocalScale({8, 8, 1});  // the 64 x 32 art is 0.25 x 0.125 units: now 2 x 1
        auto* s = o->AddComponent<SpriteRenderer>();
        s->sprite = SpriteCache::Get("sprites/ui/white.svg");
        s->color = tint;
        s->sortingOrder = order;
        return s;
    }
    Color Pixel(int x, int y) { return renderer->device().ReadPixel(x, y); }

    static constexpr Color kBackground{0.2f, 0.4f, 0.6f, 1};
    World world;
    std::unique_ptr<RenderSystem> renderer;
    Camera* camera = nullptr;
};

#define EXPECT_COLOR(got, want) \
    EXPECT_TRUE(Near((got), (want))) << "got " << Describe(got) << ", expected " << Describe(want)

TEST_F(RenderSystemTest, ScreenshotShowsTheSceneThroughTheCamera) {
    // Red sprite, 2 x 1 units at (-2, 3): pixels 90..210 x 270..330.
    AddSprite("car", {-2, 3}, {1, 0, 0, 1}, 0);
    // Green box, 1 x 1 at (2, -3): pixels 360..420 x 630..690.
    GameObject* road = world.CreateObject("road");
    road->SetPosition({2, -3, 0});
    road->AddComponent<BoxDrawable>();

    testing::ScopedTempDir dir;
    const std::string file = dir.File("frame.png");
    renderer->AddScreenshot(0, file);
    Log::StartCapture();
    world.RunFrame(1.0 / 60);
    world.RunFrame(1.0 / 60);
    auto lines = Log::StopCapture();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Screenshot saved: " + file), 1) << "once, at the first frame";

    SDL_Surface* image = IMG_Load(file.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
    const struct {
        int x, y;
        Color color;
        const char* what;
    } probes[] = {
        {150, 300, {1, 0, 0}, "sprite centre"},
        {95, 275, {1, 0, 0}, "sprite, inside its top-left corner"},
        {205, 325, {1, 0, 0}, "sprite, inside its bottom-right corner"},
        {85, 300, kBackground, "left of the sprite"},
        {150, 335, kBackground, "below the sprite"},
        {390, 660, {0, 1, 0}, "box centre"},
        {425, 660, kBackground, "right of the box"},
        {5, 5, kBackground, "corner"},
    };
    for (const auto& p : probes) EXPECT_COLOR(PixelOf(image, p.x, p.y), p.color) << p.what;
    SDL_FreeSurface(image);
}

TEST_F(RenderSystemTest, DrawsInSortingOrderThenSceneOrderAndSkipsWhatIsOff) {
    // Created first, but drawn last by its order: blue covers the red sprite where they overlap.
    GameObject* top = world.CreateObject("top");
    auto* blue = top->AddComponent<BoxDrawable>();
    blue->sortingOrder = 5;
    blue->color = {0, 0, 1, 1};
    AddSprite("under", {0, 0}, {1, 0, 0, 1}, 0);
    // Same order: the later object in the scene is on top.
    AddSprite("a", {0, 4}, {1, 0, 0, 1}, 1);
    AddSprite("b", {0.5f, 4}, {0, 1, 0, 1}, 1);
    // Switched off or inactive: nothing.
    AddSprite("off", {-2, -4}, {1, 1, 0, 1}, 9)->SetEnabled(false);
    AddSprite("hidden", {2, -4}, {1, 1, 0, 1}, 9)->gameObject().SetActive(false);

    world.RunFrame(1.0 / 60);
    EXPECT_COLOR(Pixel(270, 480), (Color{0, 0, 1}));   // the box over the sprite
    EXPECT_COLOR(Pixel(220, 480), (Color{1, 0, 0}));   // the sprite outside the box
    EXPECT_COLOR(Pixel(225, 240), (Color{1, 0, 0}));   // only "a" reaches here
    EXPECT_COLOR(Pixel(300, 240), (Color{0, 1, 0}));   // "b" over "a"
    EXPECT_COLOR(Pixel(150, 720), kBackground);
    EXPECT_COLOR(Pixel(390, 720), kBackground);
}

TEST_F(RenderSystemTest, WithoutACameraTheFrameIsBlackAndLaterScreenshotsWaitForTheirTime) {
    camera->gameObject().SetActive(false);
    testing::ScopedTempDir dir;
    for (bool drawOnlyScreenshotFrames : {false, true}) {
        renderer->SetDrawOnlyScreenshotFrames(drawOnlyScreenshotFrames);
        const std::string name = drawOnlyScreenshotFrames ? "only.png" : "every.png";
        renderer->AddScreenshot(world.time().time() + 0.05, dir.File(name));  // three frames on
        world.RunFrame(1.0 / 60);
        world.RunFrame(1.0 / 60);
        EXPECT_FALSE(dir.Exists(name));
        world.RunFrame(1.0 / 60);
        EXPECT_TRUE(dir.Exists(name)) << name;
        EXPECT_COLOR(Pixel(270, 480), (Color{0, 0, 0}));
    }
}

TEST_F(RenderSystemTest, SpriteRenderersAndCamerasComeFromAuthoredFields) {
    RegisterRenderComponents();
    TemplateRef t = Template::FromJson("car", ParseJsonText(R"({"name": "car", "components": [
        {"type": "SpriteRenderer", "sprite": "sprites/ui/white.svg", "color": "#ff000080",
         "sortingOrder": 3, "flipX": true},
        {"type": "Camera", "orthographicSize": 4, "backgroundColor": [0, 0, 1, 1]}]})", "car.json"));
    GameObject* car = Instantiate(t);
    auto* s = car->GetComponent<SpriteRenderer>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sprite, SpriteCache::Get("sprites/ui/white.svg"));
    EXPECT_NEAR(s->color.a, 0.5f, 0.01f);
    EXPECT_EQ(s->sortingOrder, 3);
    EXPECT_TRUE(s->flipX);
    auto* c = car->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(c->orthographicSize, 4);
    EXPECT_EQ(c->backgroundColor, (Color{0, 0, 1, 1}));

    try {
        Instantiate(Template::FromJson("bad", ParseJsonText(
            R"({"components": [{"type": "SpriteRenderer", "sprite": 7}]})", "bad.json")));
        ADD_FAILURE() << "a number is not a sprite";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("expected a sprite path"), std::string::npos) << e.what();
    }
}

// What stands still is drawn from one picture; the frame must look the same as drawn one by one:
// the moving car leaves no trail, a standing sprite that changes shows at once, and one that
// starts to move takes the picture with it.
TEST_F(RenderSystemTest, StandingDrawablesComeFromOnePictureThatFollowsEveryChange) {
    SpriteRenderer* house = AddSprite("house", {-2, 3}, {1, 0, 0, 1}, 0);   // pixels 90..210 x 270..330
    SpriteRenderer* tree = AddSprite("tree", {2, 3}, {0, 1, 0, 1}, 0);      // 330..450 x 270..330
    SpriteRenderer* car = AddSprite("car", {-4, -3}, {0, 0, 1, 1}, 1);
    renderer->SetDrawOnlyScreenshotFrames(false);
    // Channels that round up (63.75, 127.5): the picture's clear must round as the frame's does.
    camera->backgroundColor = {0.25f, 0.5f, 0.75f, 1};
    const Color roundedBackground{64 / 255.0f, 128 / 255.0f, 191 / 255.0f, 1};
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            car->gameObject().TranslateWorld({0.1f, 0, 0});  // 6 pixels a frame
            world.RunFrame(1.0 / 60);
        }
    };
    frames(1);
    EXPECT_EQ(renderer->lastFrame().still, 0);
    EXPECT_EQ(Pixel(30, 100), roundedBackground) << "drawn one by one";
    frames(StillLayer::kStillFrames + 4);
    EXPECT_EQ(renderer->lastFrame().still, 2) << "the two standing sprites come from the picture";
    EXPECT_EQ(Pixel(30, 100), roundedBackground) << "from the picture";
    EXPECT_COLOR(Pixel(150, 300), (Color{1, 0, 0}));
    EXPECT_COLOR(Pixel(390, 300), (Color{0, 1, 0}));
    // The car drove from x = -4 to 2.5: its start is background again, it is where it is now.
    EXPECT_COLOR(Pixel(30, 660), roundedBackground);
    EXPECT_COLOR(Pixel(270 + int(car->gameObject().position().x * 60), 660), (Color{0, 0, 1}));

    house->color = {1, 1, 0, 1};
    frames(1);
    EXPECT_COLOR(Pixel(150, 300), (Color{1, 1, 0})) << "a change shows in the frame it happens";
    EXPECT_EQ(renderer->lastFrame().still, 0) << "the house changed: nothing before it stands";
    tree->gameObject().TranslateWorld({0, -2, 0});
    frames(1);
    EXPECT_COLOR(Pixel(390, 300), roundedBackground) << "the tree's old place is clear";
    EXPECT_COLOR(Pixel(390, 420), (Color{0, 1, 0}));
    frames(StillLayer::kStillFrames + 1);
    EXPECT_EQ(renderer->lastFrame().still, 2) << "standing again, both are back in the picture";
    EXPECT_COLOR(Pixel(150, 300), (Color{1, 1, 0}));
    EXPECT_COLOR(Pixel(390, 420), (Color{0, 1, 0}));
}

}  // namespace
}  // namespace ct
