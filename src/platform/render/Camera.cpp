#include "platform/render/Camera.h"

#include "platform/core/World.h"

namespace ct {

namespace {
Vec2 gScreenSize{540, 960};
}

Camera* Camera::MainOf(const World& world) {
    if (GameObject* named = world.Find("Main Camera"))
        for (Camera* c : named->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

Camera* Camera::Main() { return World::HasCurrent() ? MainOf(World::Current()) : nullptr; }

Camera2D Camera::View() const { return Camera2D(gameObject().position().xy(), orthographicSize, ScreenSize()); }

// Depth follows the usual camera convention: a screen point's z is its distance in front of the
// camera, so z round-trips through both conversions.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 world = View().ScreenToWorld(screen.xy());
    return {world, gameObject().position().z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 screen = View().WorldToScreen(world.xy());
    return {screen, world.z - gameObject().position().z};
}

Vec2 Camera::ScreenSize() { return gScreenSize; }

void Camera::SetScreenSize(Vec2 pixels) {
    if (pixels.x > 0 && pixels.y > 0) gScreenSize = pixels;
}

}  // namespace ct
