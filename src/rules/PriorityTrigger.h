#pragma once
// Priority at junctions without lights. On the map (isCar false) it is a marker on a road's
// approach: a car that drives through takes over its HasPriority. The car gets its own copy
// (isCar true) on the first marker; twice a second a car with priority looks 2 units ahead,
// and a car without priority that stands first in its way cut in and gets "priority".
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ct {

class PriorityTrigger : public Component {
public:
    bool HasPriority = true;
    bool isCar = false;

    static constexpr float kLookAhead = 2.0f;
    static constexpr float kCheckInterval = 0.5f;

    static void Register();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    Routine Check();

private:
    void LookAhead();
};

}  // namespace ct
