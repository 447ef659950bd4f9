#include "rules/RandomSpeedBoost.h"

#include "game/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "rules/CarSpeedBonus.h"
#include "traffic/CarController.h"

namespace ct {

void RandomSpeedBoost::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<RandomSpeedBoost>("RandomSpeedBoost")
        .Field("minSpeed", &RandomSpeedBoost::minSpeed)
        .Field("maxSpeed", &RandomSpeedBoost::maxSpeed);
}

namespace {
GameManager* FindManager() {
    GameObject* manager = Find("GameManager");
    return manager ? manager->GetComponent<GameManager>() : nullptr;
}
}  // namespace

void RandomSpeedBoost::Start() { GM = Ref<GameManager>(FindManager()); }

void RandomSpeedBoost::OnTriggerEnter(Collider& other) {
    GameObject* car = other.gameObject().parent();  // every collider of a car sits on a child
    if (!car || !car->CompareTag("Car")) return;
    auto* controller = car->GetComponent<CarController>();
    if (!controller) return;
    // Each collider of the car draws anew; the last draw stays. The upgrade is looked up now,
    // not when the zone started.
    const float bonus = Random::Range(minSpeed, maxSpeed);
    GM = Ref<GameManager>(FindManager());
    controller->bonusSpeed = bonus * CarSpeedBonus::UpgradeFactor(GM.get());
}

}  // namespace ct
