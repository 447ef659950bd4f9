// The engine's sample scene end to end, headless: cars drive through trigger areas and the
// counters on screen follow, a scripted press clicks the button, and the drawn frame has the
// sky, the bar and the button where they belong.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "app/GameComponents.h"
#include "app/SampleComponents.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/InputScript.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIGraphic.h"
#include "support/TempAssets.h"

namespace ct {
namespace {

// Runs the sample scene in a headless engine, then checks two kinds of result: the state left in
// the world and the colours in a saved picture. The click script, the screenshot request and the
// scene are all set up before the run, which then plays through in one call. World checks happen
// while the engine is alive; the picture is read back from disk after the engine is gone, and
// PixelAt turns single points of it into Rgb values for comparison.
struct Rgb {
    int r, g, b;
};

// Converts the whole surface so that the bytes lie in r, g, b, a order whatever format the image
// was loaded in. Rows are stepped by pitch, which is in bytes and may be larger than width times
// 4. The point must lie inside the surface, since nothing checks it; the caller still owns s.
Rgb PixelAt(SDL_Surface* s, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    auto* p = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
    Rgb out{p[0], p[1], p[2]};
    SDL_FreeSurface(rgba);
    return out;
}

TEST(SampleScene, CarsCountedThroughAreasButtonClicksAndTheFrameLooksRight) {
    Log::SetEchoToStderr(false);
    RegisterAllComponents();
    test::TempDir dir;
    const std::string shot = (dir.path() / "sample.png").string();
    {
        EngineOptions options;
        options.headless = true;
        options.audio = false;
        Engine engine(options);
        std::vector<ScriptAction> actions;
        // Parse gives a false result when it accepts the script, hence ASSERT_FALSE.
        ASSERT_FALSE(InputScript::Parse("1.0 click Canvas/button\n", "script", actions));
        engine.SetScript(std::make_unique<InputScript>(std::move(actions)));
        // The picture is due at 4 s, after the click at 1 s and before the run ends at 6 s.
        engine.AddScreenshot(4.0, shot);
        SceneManager::Of(engine.world()).LoadSceneNow("sample");
        engine.Run(6.0);

        World& world = engine.world();
        auto* counter = world.Find("area2")->GetComponent<SampleAreaCounter>();
        EXPECT_GT(counter->count, 0) << "cars drove through the wide area";
        EXPECT_EQ(world.Find("Canvas/counter2")->GetComponent<Text>()->text,
                  "Area 2: " + std::to_string(counter->count));
        EXPECT_EQ(world.Find("Canvas/button")->GetComponent<SampleClickCounter>()->clicks, 1);
        EXPECT_EQ(world.Find("Canvas/button/label")->GetComponent<Text>()->text, "Pressed 1");
    }
    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_NE(image, nullptr) << shot;
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
    struct Probe {
        int x, y;
        Rgb expected;
        const char* what;
    } probes[] = {
        {20, 300, {0x5a, 0xa8, 0x44}, "the camera's green background"},
        {270, 40, {0x2a, 0x6a, 0xc0}, "the blue top bar"},
        {270, 895, {0x3a, 0x95, 0x3e}, "the green button"},
    };
    for (const Probe& p : probes) {
        Rgb got = PixelAt(image, p.x, p.y);
        // For example, the background's green of 0xa8 is 168, so 120 to 216 passes.
        const int tolerance = 48;  // software and GPU renderers differ a little
        EXPECT_NEAR(got.r, p.expected.r, tolerance) << p.what;
        EXPECT_NEAR(got.g, p.expected.g, tolerance) << p.what;
        EXPECT_NEAR(got.b, p.expected.b, tolerance) << p.what;
    }
    SDL_FreeSurface(image);
}

}  // namespace
}  // namespace ct
