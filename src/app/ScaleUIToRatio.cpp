/*
 * Multiplies or widens an object's scale once, on Awake, by the ratio of the real screen to the
 * reference screen.
 */
#include "app/ScaleUIToRatio.h"

#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void ScaleUIToRatio::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<ScaleUIToRatio>("ScaleUIToRatio")
        .Field("preserve_ratio", &ScaleUIToRatio::preserve_ratio);
}

void ScaleUIToRatio::Awake() {
    const Vec2 screen = Camera::ScreenSize();
    const Vec3 scale = gameObject().localScale();
    // On a 1080 x 1920 screen both ratios are 1.5, so a scale of (2, 2) becomes (3, 3) here and
    // (2.5, 2) in the other branch.
    if (preserve_ratio)
        gameObject().SetLocalScale({scale.x * screen.x / standard_width, scale.y * screen.y / standard_height, scale.z});
    else
        gameObject().SetLocalScale({scale.x + screen.x / standard_width - 1.0f, scale.x, scale.z});
}

}  // namespace ct
