/*
 * Checks how a window is mapped to the game image, and how a headless device opens, saves a frame
 * and closes. LetterboxViewport works out the centred image area, and WindowToGame takes such an
 * area to turn window points into game pixels; both are static and need no open device. The
 * remaining tests use the fixture's device and draw, reading a saved PNG back from disk and
 * comparing renderer ids across a reopen.
 */
#include "platform/render/RenderDevice.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "support/HeadlessRenderFixture.h"

namespace ct {

struct LetterboxCase {
    int w, h;
    // Position and size in whole window pixels. For 1920 x 1080 the width is 1080 * 9 / 16 =
    // 607.5, taken as 608, and each bar is (1920 - 608) / 2 = 656.
    Rect viewport;
};

TEST(RenderDeviceTest, LetterboxKeepsNineBySixteenCentred) {
    const LetterboxCase cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exact fit
        {1920, 1080, {656, 0, 608, 1080}},  // landscape: bars left and right
        {540, 1200, {0, 120, 540, 960}},    // tall: bars above and below
        {1080, 1920, {0, 0, 1080, 1920}},
        {0, 600, {0, 0, 0, 0}},             // minimised window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(RenderDevice::LetterboxViewport(c.w, c.h), c.viewport);
    }
}

// The viewport's corner is subtracted and the rest scaled by game size over viewport size: (1264 -
// 656) * 304 / 608 = 304. Points in a bar are not clamped, so x = 100 comes out negative.
TEST(RenderDeviceTest, WindowPointsMapIntoTheGameImage) {
    Rect viewport{656, 0, 608, 1080};
    Vec2 game{608, 1080};
    EXPECT_EQ(RenderDevice::WindowToGame({656, 0}, viewport, game), (Vec2{0, 0}));
    EXPECT_EQ(RenderDevice::WindowToGame({960, 540}, viewport, game), (Vec2{304, 540}));
    // In a black bar: outside the image, so nothing there is hit.
    EXPECT_LT(RenderDevice::WindowToGame({100, 540}, viewport, game).x, 0);
    // A game image smaller than its viewport is scaled.
    EXPECT_EQ(RenderDevice::WindowToGame({1264, 1080}, viewport, {304, 540}), (Vec2{304, 540}));
}

class HeadlessDeviceTest : public test::HeadlessRenderFixture {};

TEST_F(HeadlessDeviceTest, OpensAnInvisibleTargetAndSavesTheFrameAsPng) {
    EXPECT_TRUE(device.IsHeadless());
    EXPECT_FALSE(device.HasVsync());
    EXPECT_EQ(device.GameSize(), (Vec2{540, 960}));
    EXPECT_EQ(device.GameViewport(), (Rect{0, 0, 540, 960}));

    device.BeginFrame({0, 0.5f, 1});
    draw->FillRectScreen({0, 0, 10, 10}, {1, 0, 0});  // still batched: the screenshot must include it
    device.EndFrame();
    auto path = test::TestArtDir() / "frame.png";
    ASSERT_TRUE(device.SaveScreenshot(path.string()));

    SDL_Surface* png = IMG_Load(path.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    // Converting to ARGB8888 puts the channels in known bits whatever format the PNG loaded as.
    // The pitch is in bytes, hence the division by 4, and the mask drops alpha.
    auto pixelAt = [&](int x, int y) {
        Uint32 v = 0;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
        v = static_cast<Uint32*>(rgba->pixels)[y * rgba->pitch / 4 + x];
        SDL_FreeSurface(rgba);
        return v & 0xffffff;
    };
    EXPECT_EQ(pixelAt(5, 5), 0xff0000u);
    // Half of 255 is 127.5, which may be stored as 127 or 128, so one step of difference is
    // allowed.
    EXPECT_NEAR(double((pixelAt(300, 500) >> 8) & 0xff), 128, 1);
    EXPECT_EQ(pixelAt(300, 500) & 0xff, 0xffu);
    SDL_FreeSurface(png);
}

TEST_F(HeadlessDeviceTest, ClosingKeepsCachedTexturesFromBeingFreedTwice) {
    std::uint64_t id = device.RendererId();
    EXPECT_TRUE(RenderDevice::IsRendererAlive(id));
    // The drawing object goes first, while the renderer it draws with is still open.
    draw.reset();
    device.Close();
    EXPECT_FALSE(RenderDevice::IsRendererAlive(id));
    ASSERT_TRUE(device.Open(RenderDevice::Mode::Headless));
    // An id is not used again after a reopen, so a texture that remembers the old one cannot take
    // the new renderer for its own.
    EXPECT_NE(device.RendererId(), id);
}

}  // namespace ct
