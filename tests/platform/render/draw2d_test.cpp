// Drawing checked by pixels on the headless image. The default camera shows 6 x 10.67 units
// on 540 x 960 pixels: 90 pixels per unit, world (0, 0) at pixel (270, 480).
#include "platform/render/Draw2D.h"

#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/SpriteCache.h"
#include "support/HeadlessRenderFixture.h"

namespace ct::test {

class Draw2DTest : public HeadlessRenderFixture {
protected:
    void SetUp() override {
        HeadlessRenderFixture::SetUp();
        SpriteCache::SetAssetRoot(TestArtDir().string());
        quadrants = SpriteCache::Get("sprites/quadrants.svg");
        ASSERT_TRUE(quadrants);
    }
    // The 256-pixel art is one world unit: 90 screen pixels.
    Sprite quadrants;
};

struct SpriteCase {
    const char* what;
    float rotation, spin;
    Vec2 scale;
    // Screen offsets from the centre (270, 480) and the colour expected there.
    std::vector<std::pair<Vec2, Color>> expected;
};

TEST_F(Draw2DTest, SpriteOrientationRotationAndSpin) {
    const SpriteCase cases[] = {
        {"upright", 0, 0, {1, 1}, {{{-22, -22}, kRed}, {{22, -22}, kGreen}, {{0, 22}, kBlue}, {{0, -50}, kBlack}}},
        // Counter-clockwise in the world: the top (red/green) now faces left on screen.
        {"turned 90 ccw", 90, 0, {1, 1}, {{{-22, 22}, kRed}, {{-22, -22}, kGreen}, {{22, 0}, kBlue}}},
        {"turned 180", 180, 0, {1, 1}, {{{22, 22}, kRed}, {{-22, 22}, kGreen}, {{0, -22}, kBlue}}},
        // Spin about y squeezes the width: 60 degrees halves it (45 px -> 22 px from the centre).
        {"spin 60", 0, 60, {1, 1}, {{{-15, -22}, kRed}, {{15, -22}, kGreen}, {{-35, -22}, kBlack}, {{35, 22}, kBlack}}},
        // Past 90 degrees the art shows mirrored.
        {"spin 180", 0, 180, {1, 1}, {{{-22, -22}, kGreen}, {{22, -22}, kRed}}},
        {"scaled x2", 0, 0, {2, 2}, {{{-60, -60}, kRed}, {{60, -60}, kGreen}, {{0, 60}, kBlue}}},
        {"mirrored by scale", 0, 0, {-1, 1}, {{{-22, -22}, kGreen}, {{22, -22}, kRed}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device.BeginFrame(kBlack);
        draw->DrawSprite(quadrants, {0, 0}, c.rotation, c.scale, c.spin, kWhite);
        for (auto [offset, color] : c.expected) EXPECT_PIXEL(270 + offset.x, 480 + offset.y, color);
    }
}

TEST_F(Draw2DTest, SpriteTintPivotAndCameraPosition) {
    // Tint multiplies; half alpha over black halves the colour.
    draw->DrawSprite(quadrants, {0, 0}, 0, {1, 1}, 0, {1, 1, 1, 0.5f});
    Color half = Pixel(270 - 22, 480 + 22);
    EXPECT_NEAR(half.b, 0.5f, 0.06f);
    EXPECT_NEAR(half.r, 0.0f, 0.06f);

    // Pivot (0, 0) puts the sprite's bottom-left at the position; a moved camera shifts all.
    device.BeginFrame(kBlack);
    draw->SetCamera(Camera2D({1, 1}, Camera2D::kDefaultOrthographicSize, device.GameSize()));
    draw->DrawSprite(quadrants, {1, 1}, 0, {1, 1}, 0, {1, 1, 0}, {0, 0});
    EXPECT_PIXEL(270 + 20, 480 - 70, (Color{1, 0, 0}));  // red art tinted yellow stays red
    EXPECT_PIXEL(270 + 70, 480 - 70, (Color{0, 1, 0}));
    EXPECT_PIXEL(270 - 10, 480 - 10, kBlack);            // left of the pivot: nothing
}

TEST_F(Draw2DTest, ShapesFillWhereTheyShould) {
    // A concave L: the notch at the top-right must stay empty.
    const std::vector<Vec2> l = {{-2, -2}, {2, -2}, {2, 0}, {0, 0}, {0, 2}, {-2, 2}};
    draw->FillPolygon(l, kRed);
    EXPECT_PIXEL(270 - 90, 480 - 90, kRed);
    EXPECT_PIXEL(270 + 90, 480 + 90, kRed);
    EXPECT_PIXEL(270 + 90, 480 - 90, kBlack);

    device.BeginFrame(kBlack);
    draw->FillCircle({0, 0}, 1, kGreen);
    EXPECT_PIXEL(270 + 85, 480, kGreen);
    EXPECT_PIXEL(270 + 70, 480 - 70, kBlack);  // outside the circle, inside its box

    device.BeginFrame(kBlack);
    draw->FillRect({0, 0}, {2, 1}, kBlue, 90);  // turned upright
    EXPECT_PIXEL(270, 480 - 80, kBlue);
    EXPECT_PIXEL(270 + 80, 480, kBlack);
}

TEST_F(Draw2DTest, ThickLinesHaveNoGapAtCorners) {
    // A right angle, 0.4 units (36 px) thick: the outer corner square is filled by the mitre.
    const std::vector<Vec2> corner = {{-2, 0}, {0, 0}, {0, 2}};
    draw->StrokePolyline(corner, 0.4f, kWhite, false);
    EXPECT_PIXEL(270 + 15, 480 + 15, kWhite);  // outer corner
    EXPECT_PIXEL(270 - 60, 480, kWhite);
    EXPECT_PIXEL(270, 480 - 60, kWhite);
    EXPECT_PIXEL(270 - 60, 480 - 60, kBlack);

    device.BeginFrame(kBlack);
    const std::vector<Vec2> lane = {{-2, 0}, {2, 0}};
    draw->StrokeDashed(lane, 0.2f, 1, 1, kWhite);  // dashes on [-2,-1] and [0,1]
    EXPECT_PIXEL(270 - 135, 480, kWhite);
    EXPECT_PIXEL(270 - 45, 480, kBlack);
    EXPECT_PIXEL(270 + 45, 480, kWhite);
    EXPECT_PIXEL(270 + 135, 480, kBlack);
}

TEST_F(Draw2DTest, ImageFillAmountCropsFromTheRight) {
    // 90 x 90 pixels at (100, 100); half fill shows the left (red) half of the top and no green.
    draw->DrawImage(&quadrants, {100, 100, 90, 90}, kWhite, 0.5f);
    EXPECT_PIXEL(120, 120, kRed);
    EXPECT_PIXEL(160, 120, kBlack);
    EXPECT_PIXEL(120, 170, kBlue);
    EXPECT_PIXEL(160, 170, kBlack);

    device.BeginFrame(kBlack);
    draw->DrawImage(nullptr, {100, 100, 100, 20}, kGreen, 1, 90);  // plain colour, turned upright
    EXPECT_PIXEL(150, 110 - 40, kGreen);
    EXPECT_PIXEL(105, 110, kBlack);

    device.BeginFrame(kBlack);
    draw->DrawImage(&quadrants, {100, 100, 90, 90}, kWhite, 0);
    EXPECT_PIXEL(120, 120, kBlack);
}

TEST_F(Draw2DTest, ClipStackIntersectsAndAnEmptyClipHidesEverything) {
    draw->PushClip({0, 0, 200, 200});
    draw->PushClip({100, 100, 300, 300});  // together: 100..200
    EXPECT_EQ(draw->CurrentClip(), (Rect{100, 100, 100, 100}));
    draw->FillRectScreen({0, 0, 540, 960}, kRed);
    draw->PopClip();
    draw->PushClip({300, 300, 10, 10});  // outside the outer clip: nothing may show
    draw->FillRectScreen({0, 0, 540, 960}, kGreen);
    draw->PopClip();
    draw->PopClip();
    draw->FillRectScreen({500, 900, 10, 10}, kBlue);  // no clip any more

    EXPECT_PIXEL(150, 150, kRed);
    EXPECT_PIXEL(50, 50, kBlack);
    EXPECT_PIXEL(250, 250, kBlack);
    EXPECT_PIXEL(305, 305, kBlack);
    EXPECT_PIXEL(505, 905, kBlue);
    EXPECT_EQ(draw->ClipDepth(), 0);
}

TEST_F(Draw2DTest, SpritesOfOneTextureShareOneBatchAndOrderIsKept) {
    draw->ResetStats();
    for (int i = 0; i < 100; ++i) draw->DrawSprite(quadrants, {0, 0}, float(i), {1, 1}, 0, kWhite);
    draw->Flush();
    EXPECT_EQ(draw->FrameStats().batches, 1);
    EXPECT_EQ(draw->FrameStats().triangles, 200);

    // A shape drawn after a sprite covers it, although they go in different batches.
    device.BeginFrame(kBlack);
    draw->DrawSprite(quadrants, {0, 0}, 0, {1, 1}, 0, kWhite);
    draw->FillCircle({0, 0}, 0.2f, kWhite);
    EXPECT_PIXEL(270, 480, kWhite);
}

}  // namespace ct::test
