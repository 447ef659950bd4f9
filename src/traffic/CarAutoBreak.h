#pragma once
// The car's automatic brake: while the car is inside an auto-brake zone of the map, or when
// the player's auto-brake upgrade was drawn for this car, the car brakes for whatever its
// sensor sees in front of it (through CarController::isAutoStopped, like a stop command).
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace ct {

class CarController;
class CarSensor;
class GameManager;

class CarAutoBreak : public Component {
public:
    bool enable = false;          // inside an auto-brake zone (the zones write it)
    bool upgradeEnabled = false;  // the upgrade was drawn for this car when it started

    // The chance in percent that the owned auto-brake upgrade works on a car (highest grade
    // only; 0 without the upgrade).
    static int UpgradeChance(const GameManager& gm);

    static void Register();

    void Start() override;
    Routine doWork();

private:
    // The "sensor" child's sensor, found on first use.
    CarSensor* FindSensor();

    Ref<CarController> carC;
    Ref<CarSensor> sensor_;
};

}  // namespace ct
