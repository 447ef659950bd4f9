/*
 * Lets a test draw through Draw2D and compare single pixels with the colour it expects. SetUp
 * opens the device, builds the drawer on it and begins one frame with black, so a test body can
 * draw at once and then check with EXPECT_PIXEL, which reads through Pixel and judges with Near.
 * The art is separate: SetUp does not select it, so a test that needs it has to point the sprite
 * cache at TestArtDir itself.
 */
#pragma once
// Shared by the drawing tests: a headless 540 x 960 device, a drawer on it, and art written
// into a temporary folder so tests do not depend on the game's assets.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SpriteCache.h"

namespace ct::test {

// 256 x 256 art: top-left quarter red, top-right green, bottom half blue.
inline const char* kQuadrantSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256">)"
    R"(<rect x="0" y="0" width="128" height="128" fill="#ff0000"/>)"
    R"(<rect x="128" y="0" width="128" height="128" fill="#00ff00"/>)"
    R"(<rect x="0" y="128" width="256" height="128" fill="#0000ff"/></svg>)";

inline const char* kWhiteSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32">)"
    R"(<rect x="0" y="0" width="64" height="32" fill="#ffffff"/></svg>)";

inline std::filesystem::path TestArtDir() {
    // Being static, the folder is made and filled on the first call only. The process id in its
    // name keeps test programs that run side by side out of each other's files. Each stream is a
    // temporary that closes at the end of its statement, so both files are complete before the
    // path is returned.
    static std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("crosstown_render_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "sprites/ui");
        std::ofstream(d / "sprites/quadrants.svg") << kQuadrantSvg;
        std::ofstream(d / "sprites/ui/white.svg") << kWhiteSvg;
        return d;
    }();
    return dir;
}

// The tolerance holds for each channel by itself: 0.95 against 1 passes, 0.9 does not.
inline bool Near(Color a, Color b, float tolerance = 0.06f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

inline std::string Describe(Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

constexpr Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kBlack{0, 0, 0}, kWhite{1, 1, 1};

class HeadlessRenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        // If this fails, the test body is skipped but TearDown still runs, with draw still null.
        ASSERT_TRUE(device.Open(RenderDevice::Mode::Headless));
        draw = std::make_unique<Draw2D>(device);
        device.BeginFrame(kBlack);
    }
    void TearDown() override {
        // The drawer was built on the device, so it goes before the device closes.
        draw.reset();
        device.Close();
        SpriteCache::SetAssetRoot("");  // later tests of the binary expect the game's assets
    }
    // Coordinates are cut, not rounded: 10.9 reads pixel 10.
    Color Pixel(float x, float y) { return device.ReadPixel(int(x), int(y)); }

    RenderDevice device;
    std::unique_ptr<Draw2D> draw;
};

// Inside a test of the fixture.
#define EXPECT_PIXEL(x, y, color)                                                                \
    do {                                                                                         \
        ::ct::Color got_ = Pixel((x), (y));                                                      \
        EXPECT_TRUE(::ct::test::Near(got_, (color)))                                             \
            << "pixel (" << (x) << ", " << (y) << ") is " << ::ct::test::Describe(got_)          \
            << ", expected " << ::ct::test::Describe(color);                                     \
    } while (0)

}  // namespace ct::test
