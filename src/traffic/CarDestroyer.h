#pragma once
// The removal area at the far end of every road that leaves the map: a car that reaches it
// is removed, whether or not it was counted. A crashed car (re-tagged "Default") is left alone.
#include "platform/core/Component.h"

namespace ct {

class CarDestroyer : public Component {
public:
    static void Register();
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ct
