// The scene camera: which camera is the main one, and screen <-> world through it.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace ct {
namespace {

// A 540 x 960 image showing 16 units of height: 60 pixels per unit.
struct ConversionCase {
    const char* name;
    // Moves the object that holds the camera; the pixel expected for a world point depends on the
    // difference between the two.
    Vec2 cameraPosition;
    Vec2 world;
    // Pixels count from the top-left with y growing downwards, so world y is flipped: world (1, 1)
    // seen from (0, 0) is 270 + 60 = 330 across and 480 - 60 = 420 down.
    Vec2 screen;
};

TEST(CameraComponent, ConvertsBetweenScreenAndWorldAroundItsObject) {
    const ConversionCase cases[] = {
        {"centre", {0, 0}, {0, 0}, {270, 480}},
        {"top-left corner", {0, 0}, {-4.5f, 8}, {0, 0}},
        {"bottom-right corner", {0, 0}, {4.5f, -8}, {540, 960}},
        {"one unit up and right", {0, 0}, {1, 1}, {330, 420}},
        {"moved camera, its centre", {10, -3}, {10, -3}, {270, 480}},
        {"moved camera, top-left corner", {10, -3}, {5.5f, 5}, {0, 0}},
    };
    Camera::SetScreenSize({540, 960});
    World world;
    GameObject* object = world.CreateObject("Main Camera");
    Camera* camera = object->AddComponent<Camera>();
    // Half the height in view: 8 shows 16 units on 960 pixels, and 540 / 60 = 9 units of width put
    // the side edges at 4.5.
    camera->orthographicSize = 8;
    for (const auto& c : cases) {
        // One camera serves all rows, so a conversion has to use the object's present position.
        // From z -10 to a point at z 0 gives the depth of 10 checked below.
        object->SetPosition({c.cameraPosition, -10});
        Vec3 screen = camera->WorldToScreenPoint({c.world, 0});
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3) << c.name;
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3) << c.name;
        EXPECT_NEAR(screen.z, 10, 1e-5) << c.name << ": depth is the distance in front of the camera";
        // Starts from the table's pixel rather than the computed one, so an error made in both
        // directions cannot cancel itself out.
        Vec3 back = camera->ScreenToWorldPoint({c.screen, 0});
        EXPECT_NEAR(back.x, c.world.x, 1e-4) << c.name;
        EXPECT_NEAR(back.y, c.world.y, 1e-4) << c.name;
    }
}

TEST(CameraComponent, FollowsTheGameImageSize) {
    World world;
    Camera* camera = world.CreateObject("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = 8;
    // Set after the camera exists, so the size must be looked up when converting: 540 + 120 = 660
    // and 960 - 120 = 840.
    Camera::SetScreenSize({1080, 1920});  // a larger window: 120 pixels per unit
    Vec3 screen = camera->WorldToScreenPoint({1, 1, 0});
    EXPECT_NEAR(screen.x, 660, 1e-3);
    EXPECT_NEAR(screen.y, 840, 1e-3);
    Camera::SetScreenSize({0, 0});  // nonsense sizes are ignored
    EXPECT_EQ(Camera::ScreenSize(), Vec2(1080, 1920));
    // The size is static and outlives this test, so the usual one is put back for tests that run
    // later.
    Camera::SetScreenSize({540, 960});
}

TEST(CameraComponent, MainIsTheNamedCameraWhileItIsActiveElseTheFirstOne) {
    World world;
    // Made before the main camera so that it comes first in tree order; picking by order alone
    // would return this one.
    Camera* other = world.CreateObject("Minimap")->AddComponent<Camera>();
    GameObject* mainObject = world.CreateObject("Main Camera");
    Camera* main = mainObject->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), main) << "the name wins over tree order";

    main->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), other) << "a switched-off camera is not the main one";
    main->SetEnabled(true);
    // Here the component is on but its object is inactive, which rules the camera out just as
    // well.
    mainObject->SetActive(false);
    EXPECT_EQ(Camera::Main(), other);
    other->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace ct
