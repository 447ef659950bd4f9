#pragma once
// The look-ahead area in front of a car (on the car's child "sensor"). It only notices: every
// collider the physics layers let into the area counts, whatever it is; the car's auto-brake
// decides whether the car listens.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace ct {

class CarSensor : public Component {
public:
    bool HasCarInFront = false;                  // at least one collider is inside the area
    std::vector<Ref<GameObject>> sensorObjects;  // one entry per enter report still open

    static void Register();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace ct
