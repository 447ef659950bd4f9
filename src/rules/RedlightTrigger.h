#pragma once
// The area under a traffic light (a child of the light's object): a car that leaves it while
// the light shows red ran the light and gets "redlight".
#include "platform/core/Component.h"

namespace ct {

class RedlightTrigger : public Component {
public:
    static void Register();

    void OnTriggerExit(Collider& other) override;
};

}  // namespace ct
