/*
 * Shows or hides the car's "boost" child from the car's current speeds; Start looks up both once,
 * and Update does nothing while either is missing.
 */
#include "traffic/BoostTrail.h"

#include "platform/scene/ComponentRegistry.h"
#include "traffic/CarController.h"

namespace ct {

void BoostTrail::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<BoostTrail>("BoostTrail");
}

void BoostTrail::Start() {
    controller_ = Ref<CarController>(GetComponent<CarController>());
    trail_ = Ref<GameObject>(gameObject().FindChild("boost"));
}

void BoostTrail::Update() {
    GameObject* trail = trail_.get();
    const CarController* car = controller_.get();
    if (!trail || !car) return;
    // With an optimalSpeed of 2, the streaks need a Speed above 2.1.
    const bool boosted = car->bonusSpeed > 0 && car->Speed > car->optimalSpeed * (1 + kShown);
    if (trail->activeSelf() != boosted) trail->SetActive(boosted);
}

}  // namespace ct
