#include "rules/PriorityTrigger.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "rules/CarPenalty.h"
#include "traffic/CarController.h"

namespace ct {

void PriorityTrigger::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<PriorityTrigger>("PriorityTrigger")
        .Field("HasPriority", &PriorityTrigger::HasPriority)
        .Field("isCar", &PriorityTrigger::isCar);
}

void PriorityTrigger::Start() { StartRoutine(Check()); }

void PriorityTrigger::OnTriggerEnter(Collider& other) {
    // The car's own copy must not react to the markers it drives through.
    if (isCar) return;
    GameObject* car = other.gameObject().parent();  // every collider of a car sits on a child
    if (!car || !car->GetComponent<CarController>()) return;
    auto* own = car->GetComponent<PriorityTrigger>();
    if (!own) own = car->AddComponent<PriorityTrigger>();
    own->HasPriority = HasPriority;
    own->isCar = true;
}

Routine PriorityTrigger::Check() {
    for (;;) {
        if (HasPriority && isCar) LookAhead();
        co_await WaitSeconds{kCheckInterval};
    }
}

void PriorityTrigger::LookAhead() {
    GameObject& car = gameObject();
    const Vec2 origin = car.position().xy();
    const Vec2 heading = car.up();
    // The ray starts inside our own body: skip our colliders so the first hit is another car.
    const auto* body = car.GetComponent<Rigidbody>();
    RaycastHit hit = Physics::Raycast(origin, heading, kLookAhead, LayerBit(Layer::Car), body);
    if (!hit) return;
    GameObject* other = hit.collider->gameObject().parent();
    if (!other || other == &car || other->IsBeingRemoved()) return;
    auto* theirs = other->GetComponent<PriorityTrigger>();
    if (!theirs || theirs->HasPriority) return;
    // Promoted, so it is charged once until it drives through a yield marker again.
    theirs->HasPriority = true;
    if (auto* penalty = other->GetComponent<CarPenalty>()) penalty->AddPenaltyOnCar("priority", other);
}

}  // namespace ct
