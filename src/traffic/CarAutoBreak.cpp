#include "traffic/CarAutoBreak.h"

#include "game/GameManager.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "traffic/CarController.h"
#include "traffic/CarSensor.h"

namespace ct {

void CarAutoBreak::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<CarAutoBreak>("CarAutoBreak")
        .Field("enable", &CarAutoBreak::enable)
        .Field("upgradeEnabled", &CarAutoBreak::upgradeEnabled);
}

int CarAutoBreak::UpgradeChance(const GameManager& gm) {
    if (gm.playerHasUpgrade("auto_brake_3")) return 30;
    if (gm.playerHasUpgrade("auto_brake_2")) return 15;
    if (gm.playerHasUpgrade("auto_brake_1")) return 5;
    return 0;
}

void CarAutoBreak::Start() {
    GameObject& car = gameObject();
    carC = Ref<CarController>(car.GetComponent<CarController>());

    GameManager* gm = nullptr;
    if (GameObject* manager = Find("GameManager")) gm = manager->GetComponent<GameManager>();

    // One draw per car, at its start: the upgrade works on some cars only, for their whole life.
    const int chance = gm ? UpgradeChance(*gm) : 0;
    if (chance > 0 && Random::Range(1, 101) <= chance) {
        upgradeEnabled = true;
        // The brain only marks the car as one the upgrade works on; nothing reads it back.
        if (gm->CarAutoBreakBrain) {
            GameObject* brain = Instantiate(gm->CarAutoBreakBrain, &car);
            brain->SetPosition({0, 0, 0});
        }
    }

    StartRoutine(doWork());
}

CarSensor* CarAutoBreak::FindSensor() {
    // Looked up once, not every frame: by name among the children and by type, that is a walk
    // over the car's parts for each car each frame. Again only when it is gone.
    if (!sensor_) {
        GameObject* sensorObject = gameObject().FindChild("sensor");
        sensor_ = Ref<CarSensor>(sensorObject ? sensorObject->GetComponent<CarSensor>() : nullptr);
    }
    CarSensor* sensor = sensor_.get();
    // A car on its way out (removed at the end of the frame) has no sensor to brake for.
    return sensor && !sensor->gameObject().IsBeingRemoved() ? sensor : nullptr;
}

Routine CarAutoBreak::doWork() {
    while (true) {
        if (CarController* controller = carC.get()) {
            bool brake = false;
            if (enable || upgradeEnabled) {
                CarSensor* sensor = FindSensor();
                brake = sensor && sensor->HasCarInFront;
            }
            controller->isAutoStopped = brake;
        }
        co_await NextFrame{};
    }
}

}  // namespace ct
