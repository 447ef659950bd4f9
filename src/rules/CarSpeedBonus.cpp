#include "rules/CarSpeedBonus.h"

#include "game/GameManager.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "traffic/CarController.h"

namespace ct {

void CarSpeedBonus::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<CarSpeedBonus>("CarSpeedBonus").Field("bonusSpeed", &CarSpeedBonus::bonusSpeed);
}

float CarSpeedBonus::UpgradeFactor(const GameManager* gm) {
    if (!gm) return 1.0f;
    // Only the highest grade owned counts.
    if (gm->playerHasUpgrade("speeding_cars_3")) return 0.4f;
    if (gm->playerHasUpgrade("speeding_cars_2")) return 0.6f;
    if (gm->playerHasUpgrade("speeding_cars_1")) return 0.8f;
    return 1.0f;
}

void CarSpeedBonus::Start() {
    GameObject* manager = Find("GameManager");
    GM = Ref<GameManager>(manager ? manager->GetComponent<GameManager>() : nullptr);
    // Fixed here: an upgrade bought later shows on the next level.
    finalBonusSpeed = bonusSpeed * UpgradeFactor(GM.get());
}

void CarSpeedBonus::OnTriggerEnter(Collider& other) {
    GameObject* car = other.gameObject().parent();  // every collider of a car sits on a child
    if (!car) return;
    if (auto* controller = car->GetComponent<CarController>()) controller->bonusSpeed = finalBonusSpeed;
}

}  // namespace ct
