#include "traffic/CarAutoBreakTrigger.h"

#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "traffic/CarAutoBreak.h"
#include "traffic/CarDrive.h"

namespace ct {

namespace {

// A car's colliders all sit on its children, so the collider's parent is the car.
CarAutoBreak* AutoBrakeOf(Collider& other) {
    GameObject* car = other.gameObject().parent();
    if (!car || !car->GetComponent<CarDrive>()) return nullptr;
    return car->GetComponent<CarAutoBreak>();
}

}  // namespace

void CarAutoBreakTrigger::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<CarAutoBreakTrigger>("CarAutoBreakTrigger");
}

void CarAutoBreakTrigger::OnTriggerEnter(Collider& other) {
    if (CarAutoBreak* brake = AutoBrakeOf(other)) brake->enable = true;
}

void CarAutoBreakTrigger::OnTriggerExit(Collider& other) {
    if (CarAutoBreak* brake = AutoBrakeOf(other)) brake->enable = false;
}

}  // namespace ct
