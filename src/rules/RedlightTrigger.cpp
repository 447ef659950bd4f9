#include "rules/RedlightTrigger.h"

#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "rules/CarPenalty.h"
#include "rules/TrafficLight.h"

namespace ct {

void RedlightTrigger::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<RedlightTrigger>("RedlightTrigger");
}

void RedlightTrigger::OnTriggerExit(Collider& other) {
    GameObject* lightObject = gameObject().parent();
    TrafficLight* light = lightObject ? lightObject->GetComponent<TrafficLight>() : nullptr;
    if (!light || light->color != TrafficLight::kRed) return;
    // Every collider of a car sits on a child, so the parent is the car. A car taken off the
    // map (crash, revive, exit) reports leaving too; that is no red-light run.
    GameObject* car = other.gameObject().parent();
    if (!car || car->IsBeingRemoved()) return;
    // Each collider of the car that leaves calls; the penalty's 5 s guard counts it once.
    if (auto* penalty = car->GetComponent<CarPenalty>()) penalty->AddPenaltyOnCar("redlight", car);
}

}  // namespace ct
