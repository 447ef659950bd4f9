#include "traffic/CarSensor.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void CarSensor::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<CarSensor>("CarSensor")
        .Field("HasCarInFront", &CarSensor::HasCarInFront)
        .Field("sensorObjects", &CarSensor::sensorObjects);
}

void CarSensor::Start() {
    // The template draws the area as a sprite so that its extent can be seen while authoring;
    // in play the sensor is invisible and the sprite only gives the collider its size.
    GameObject& self = gameObject();
    Vec2 extent{1, 1};
    if (auto* sprite = self.GetComponent<SpriteRenderer>()) {
        if (sprite->sprite) extent = sprite->LocalSize();
        Destroy(sprite);
    }
    auto* box = self.AddComponent<BoxCollider>();
    box->SetSize(extent);
    box->SetTrigger(true);
    sensorObjects.clear();
}

void CarSensor::OnTriggerEnter(Collider& other) {
    sensorObjects.emplace_back(&other.gameObject());
    HasCarInFront = true;
}

void CarSensor::OnTriggerExit(Collider& other) {
    GameObject* leaving = &other.gameObject();
    auto it = std::find_if(sensorObjects.begin(), sensorObjects.end(),
                           [&](const Ref<GameObject>& o) { return o.get() == leaving; });
    if (it != sensorObjects.end()) sensorObjects.erase(it);
    if (sensorObjects.empty()) HasCarInFront = false;
}

}  // namespace ct
