#pragma once
// Sits on an entry waypoint whose trigger area covers the entry: while any part of a car is
// inside, the spawner sees that entry as busy, so no car is sent onto a waiting one. The entry
// frees 2 s after the last car left.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace ct {

class SpawnCars;

class LockRoad : public Component {
public:
    Ref<SpawnCars> carSpawner;                // the map's spawner (waypoint → "Waypoints" → map)
    std::vector<Ref<GameObject>> cars_inside; // one entry per collider inside the area
    int i_index = -1;                         // this entry's index in the spawner's timers

    // What the entry's timer is held at while a car is inside.
    static constexpr float kHeldTime = 2.0f;

    static void Register();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace ct
