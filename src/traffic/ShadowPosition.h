#pragma once
// A soft drop shadow under the car that always falls the same way on screen, whatever the
// car's heading: a black 25 % silhouette of the body, a child of the rotating body whose
// local offset is turned against the car's rotation.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ct {

class ShadowPosition : public Component {
public:
    float drop_shadow = 0.05f;   // offset, world units
    Ref<GameObject> shadow;      // created when the car starts

    static void Register();

    void Start() override;
    void Update() override;

    // Brings an angle into [0, 360).
    static float NormalizeAngle(float degrees);
    // Local offset of the shadow for a car heading `angle` (degrees, expected in [0, 360)).
    static Vec2 CalculateShadowPosition(float angle, float drop);
    Vec2 CalculateShadowPosition(float angle) const { return CalculateShadowPosition(angle, drop_shadow); }

private:
    float angle = 0;
};

}  // namespace ct
