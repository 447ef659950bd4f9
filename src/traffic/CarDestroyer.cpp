/*
 * Resolves an entering collider to its parent car, records why the car leaves, then destroys it.
 */
#include "traffic/CarDestroyer.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "traffic/CarController.h"

namespace ct {

void CarDestroyer::Register() { ComponentRegistry::Instance().Add<CarDestroyer>("CarDestroyer"); }

void CarDestroyer::OnTriggerEnter(Collider& other) {
    GameObject* car = other.gameObject().parent();
    if (!car || !car->CompareTag("Car") || car->IsBeingRemoved()) return;
    // Set before the removal because CarController::OnDestroy reports it in "car_removed"; left
    // empty, it would read "removed".
    if (auto* controller = car->GetComponent<CarController>()) controller->removedBy = "exit";
    Destroy(car);
}

}  // namespace ct
