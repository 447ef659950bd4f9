#pragma once
// An auto-brake zone of the map: a car inside it brakes for the car in front of it. Each of
// a car's colliders that crosses the edge reports for itself, and the last report decides.
#include "platform/core/Component.h"

namespace ct {

class CarAutoBreakTrigger : public Component {
public:
    static void Register();

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace ct
