#pragma once
// The scene's camera ("Main Camera"): an orthographic view of the world. Converts between
// screen points (game-image pixels, origin top-left, y down) and world points.
#include "platform/core/Component.h"
#include "platform/render/Camera2D.h"

namespace ct {

class World;

class Camera : public Component {
public:
    float orthographicSize = Camera2D::kDefaultOrthographicSize;
    Color backgroundColor{0.36f, 0.62f, 0.29f, 1};

    // The camera of the scene: the active Camera on the object named "Main Camera", else any.
    static Camera* Main();
    static Camera* MainOf(const World& world);

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The value type the drawing layer uses, for the current game-image size.
    Camera2D View() const;
    // Game-image size in pixels (540 x 960 headless; the letterboxed size in a window).
    static Vec2 ScreenSize();
    static void SetScreenSize(Vec2 pixels);
};

}  // namespace ct
