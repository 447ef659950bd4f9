// A small frame of everything the drawing layer does, as the game composes it: road, markings,
// a turned car-like sprite, a spinning coin, HUD text under a mask. Saved as PNG and checked by
// pixels; the picture is kept in the temporary folder for a look.
#include <SDL_image.h>

#include <vector>

#include "platform/render/SpriteCache.h"
#include "platform/text/TextRenderer.h"
#include "support/HeadlessRenderFixture.h"

namespace ct::test {

class RenderDemoTest : public HeadlessRenderFixture {};

TEST_F(RenderDemoTest, ComposedFrameSavesAndLooksRight) {
    SpriteCache::SetAssetRoot(TestArtDir().string());
    Sprite art = SpriteCache::Get("sprites/quadrants.svg");
    TextRenderer text(draw.get());
    const Color grass{0.2f, 0.55f, 0.25f}, asphalt{0.3f, 0.3f, 0.32f}, yellow{1, 0.85f, 0};

    device.BeginFrame(grass);
    // A crossroads: two roads 2 units wide, a dashed centre line, a kerb outline.
    draw->FillRect({0, 0}, {2, 12}, asphalt);
    draw->FillRect({0, 0}, {8, 2}, asphalt);
    draw->StrokeDashed(std::vector<Vec2>{{0, -5.3f}, {0, -1.2f}}, 0.08f, 0.4f, 0.3f, kWhite);
    draw->StrokePolyline(std::vector<Vec2>{{-3, 1}, {-1, 1}, {-1, 5.3f}}, 0.1f, kWhite, false);
    // A concave island and a round marker.
    draw->FillPolygon(std::vector<Vec2>{{1.5f, 2}, {2.8f, 2}, {2.8f, 4}, {2.2f, 3}, {1.5f, 4}}, {0.9f, 0.9f, 0.8f});
    draw->FillCircle({-2, -3}, 0.5f, yellow);
    // A car heading west (turned 90 ccw) and a coin half-way through its spin.
    draw->DrawSprite(art, {-2, 0}, 90, {0.5f, 1}, 0, kWhite);
    draw->DrawSprite(art, {2, -3}, 0, {0.6f, 0.6f}, 60, kWhite);
    // HUD: a bar filled 70 %, a penalty counter, a masked panel.
    draw->FillRectScreen({20, 20, 500, 60}, {0, 0, 0, 0.5f});
    draw->DrawImage(nullptr, {30, 30, 200, 40}, yellow, 0.7f);
    text.DrawText("<color=red>3</color>/25", {300, 20, 210, 60}, 36, kWhite, HAlign::Right, VAlign::Middle, false,
                  true);
    draw->PushClip({40, 820, 460, 100});
    draw->FillRectScreen({0, 800, 540, 160}, {0.1f, 0.2f, 0.6f, 0.9f});
    text.DrawText("Let cars through without crashes. Tap a car to stop it.", {50, 825, 440, 90}, 24, kWhite,
                  HAlign::Center, VAlign::Middle, true, false);
    draw->PopClip();
    device.EndFrame();

    auto path = TestArtDir() / "demo.png";
    ASSERT_TRUE(device.SaveScreenshot(path.string()));
    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    SDL_FreeSurface(png);

    EXPECT_PIXEL(20, 480 + 300, grass);       // off the roads
    EXPECT_PIXEL(270 + 60, 480 - 60, asphalt);  // road
    EXPECT_PIXEL(270, 480 + 90 * 1.4f, kWhite);  // first dash of the centre line (from y -1.2 down)
    EXPECT_PIXEL(90, 480 + 270, yellow);      // the marker at (-2, -3)
    EXPECT_PIXEL(60, 490, kRed);              // the art's top faces west: its top-left is now bottom-left
    EXPECT_PIXEL(60, 470, kGreen);
    EXPECT_PIXEL(270 + 180, 480 + 270 + 40, grass); // squeezed coin leaves grass beside it
    EXPECT_PIXEL(100, 50, yellow);            // bar filled ...
    EXPECT_PIXEL(215, 50, (Color{0.15f, 0.15f, 0.16f}));  // ... 70 %: beyond it the dark panel over the road
    EXPECT_PIXEL(45, 850, (Color{0.11f, 0.235f, 0.565f}));  // panel inside the mask
    EXPECT_PIXEL(20, 850, grass);             // panel cut by the mask
}

}  // namespace ct::test
