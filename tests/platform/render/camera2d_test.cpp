/*
 * Checks that world and image points map onto each other through one camera, and that the visible
 * area follows from the orthographic size and the image's shape.
 */
#include "platform/render/Camera2D.h"

#include <gtest/gtest.h>

namespace ct {

// orthographicSize is half the visible height, so a world unit covers image.y / (2 *
// orthographicSize) pixels: 960 / 10 = 96 in the off-centre row. Screen y grows downwards, hence
// 480 - 96 for a point one unit up.
struct CameraCase {
    const char* what;
    Vec2 center;
    float orthographicSize;
    Vec2 image;
    Vec2 world;
    Vec2 screen;
};

TEST(Camera2DTest, WorldAndScreenConvertBothWays) {
    const float h = Camera2D::kDefaultOrthographicSize;
    const CameraCase cases[] = {
        {"centre", {0, 0}, h, {540, 960}, {0, 0}, {270, 480}},
        {"top-left corner", {0, 0}, h, {540, 960}, {-3, h}, {0, 0}},
        {"bottom-right corner", {0, 0}, h, {540, 960}, {3, -h}, {540, 960}},
        {"world up is screen up", {0, 0}, h, {540, 960}, {0, 1}, {270, 480 - 960 / (2 * h)}},
        {"moved camera", {10, -4}, h, {540, 960}, {10, -4}, {270, 480}},
        {"moved camera, off centre", {10, -4}, 5, {540, 960}, {11, -3}, {270 + 96, 480 - 96}},
        {"bigger image, same view", {0, 0}, h, {1080, 1920}, {-3, h}, {0, 0}},
        {"zoomed in", {0, 0}, 2, {540, 960}, {1, 1}, {270 + 240, 480 - 240}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Camera2D camera(c.center, c.orthographicSize, c.image);
        Vec2 s = camera.WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f);
        EXPECT_NEAR(s.y, c.screen.y, 0.05f);
        Vec2 w = camera.ScreenToWorld(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-3f);
        EXPECT_NEAR(w.y, c.world.y, 1e-3f);
    }
}

TEST(Camera2DTest, DefaultViewIsSixByTenPointSixSeven) {
    Camera2D camera;
    EXPECT_NEAR(camera.ViewSize().x, 6.0f, 0.01f);
    EXPECT_NEAR(camera.ViewSize().y, 10.666f, 0.01f);
    // A wider window shows more of the world sideways, not a stretched picture.
    camera.SetImageSize({960, 960});
    // The height stays 10.666 and the width is height times aspect ratio: 540 / 960 gave 6, a
    // square image gives 10.666.
    EXPECT_NEAR(camera.ViewSize().x, 10.666f, 0.01f);
}

}  // namespace ct
