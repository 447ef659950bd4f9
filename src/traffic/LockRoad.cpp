/*
 * Holds one entry's timer in the spawner up while colliders are inside the trigger. Awake finds
 * the spawner two levels up, Start turns this object's name into an index into the spawner's
 * lists, and Update rewrites that timer as long as the list kept by the two trigger callbacks is
 * not empty.
 */
#include "traffic/LockRoad.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "traffic/SpawnCars.h"

namespace ct {

void LockRoad::Register() {
    ComponentRegistry::Instance()
        .Add<LockRoad>("LockRoad")
        .Field("carSpawner", &LockRoad::carSpawner)
        .Field("cars_inside", &LockRoad::cars_inside)
        .Field("i_index", &LockRoad::i_index);
}

void LockRoad::Awake() {
    // The waypoint sits under "Waypoints", which is a child of the map with the spawner.
    GameObject* waypoints = gameObject().parent();
    GameObject* map = waypoints ? waypoints->parent() : nullptr;
    carSpawner = Ref<SpawnCars>(map ? map->GetComponent<SpawnCars>() : nullptr);
    if (carSpawner)
        LogLine("carSpawner: ", map->name(), " (SpawnCars)");
    else
        Log::Write("carSpawner: null");
}

void LockRoad::Start() {
    if (!carSpawner) return;
    // The spawner fills these names in its own Awake, so the lookup waits for Start.
    const auto& names = carSpawner->startingPointsTimerName;
    auto it = std::find(names.begin(), names.end(), gameObject().name());
    if (it != names.end()) i_index = static_cast<int>(it - names.begin());
}

void LockRoad::Update() {
    if (cars_inside.empty() || !carSpawner) return;
    auto& timers = carSpawner->startingPointsTimerTime;
    if (i_index >= 0 && i_index < static_cast<int>(timers.size())) timers[static_cast<size_t>(i_index)] = kHeldTime;
}

// Every collider of a car sits on a child, so the collider's parent is the car.
void LockRoad::OnTriggerEnter(Collider& other) { cars_inside.emplace_back(other.gameObject().parent()); }

void LockRoad::OnTriggerExit(Collider& other) {
    GameObject* car = other.gameObject().parent();
    auto it = std::find_if(cars_inside.begin(), cars_inside.end(),
                           [car](const Ref<GameObject>& r) { return r.get() == car; });
    // Erases one entry, not every match: a car with two colliders inside is listed twice and still
    // holds the entry after the first one leaves.
    if (it != cars_inside.end()) cars_inside.erase(it);
}

}  // namespace ct
