#pragma once
// A constant spin of 100 degrees per second about the y axis, so that a flat sprite turns like
// a coin.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ct {

class Rotate : public Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

    static void Register();
    void Start() override;
    void Update() override;

private:
    Vec3 angle{};
};

}  // namespace ct
