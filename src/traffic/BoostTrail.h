#pragma once
// Speed streaks behind a car that a speed zone has made faster than its cruising speed: the
// player sees which cars come in fast. The streaks are the car's child "boost" (authored in the
// car template, hidden); this component shows them while the car runs above its cruising speed
// with a boost allowance, and hides them once it slows down.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace ct {

class CarController;

class BoostTrail : public Component {
public:
    // Faster than cruising by at least this share of the cruising speed counts as boosted.
    static constexpr float kShown = 0.05f;

    static void Register();

    void Start() override;
    void Update() override;

private:
    Ref<CarController> controller_;
    Ref<GameObject> trail_;
};

}  // namespace ct
