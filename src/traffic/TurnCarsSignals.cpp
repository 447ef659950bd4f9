/*
 * When a car's collider enters the area, the car's route and current stage give a signal value,
 * which is written to its CarController; tutorial cars keep theirs.
 */
#include "traffic/TurnCarsSignals.h"

#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"

namespace ct {

void TurnCarsSignals::Register() {
    ComponentRegistry::Instance()
        .Add<TurnCarsSignals>("TurnCarsSignals")
        .Field("ON", &TurnCarsSignals::ON)
        .Field("DeepLevel", &TurnCarsSignals::DeepLevel);
}

std::optional<int> TurnCarsSignals::SignalFor(const CarDrive& drive) const {
    if (!ON) return 0;
    const auto& route = drive.thisPath;
    auto exists = [&](long index) { return index >= 0 && index < static_cast<long>(route.size()); };
    const long next = static_cast<long>(drive.pathStage) + 1;
    // On the last path there is no next one, so the result is empty and the signals stay
    // untouched.
    if (DeepLevel < 2) return exists(next) ? std::optional<int>(route[next]->direction) : std::nullopt;  // 0 switches them off
    // With pathStage 4 and DeepLevel 3 this looks at paths 5, 6 and 7: the nearest nonzero
    // direction wins, and a route ending sooner gives 0, not an empty result.
    for (long i = next; i <= static_cast<long>(drive.pathStage) + DeepLevel; ++i)
        if (exists(i) && route[i]->direction != 0) return route[i]->direction;
    return 0;
}

void TurnCarsSignals::OnTriggerEnter(Collider& other) {
    // Every collider of a car sits on a child of the car.
    GameObject* car = other.gameObject().parent();
    if (!car) return;
    auto* drive = car->GetComponent<CarDrive>();
    if (!drive || drive->TutorialCar) return;
    auto* controller = car->GetComponent<CarController>();
    if (!controller) return;
    if (auto signal = SignalFor(*drive)) controller->signals = *signal;
}

}  // namespace ct
