#pragma once
// A stop area: every car must come to a stand inside it before it leaves, or it gets "stop".
#include <map>

#include "platform/Component.h"
#include "platform/Routine.h"

namespace ct {

class StopSignTrigger : public Component {
public:
    static void Register();

    // The cars inside, true once stopped (or released by the "no_stop" upgrade).
    std::map<Ref<GameObject>, bool, bool (*)(const Ref<GameObject>&, const Ref<GameObject>&)> carsInside{
        [](const Ref<GameObject>& a, const Ref<GameObject>& b) { return a.token() < b.token(); }};

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void RemoveCarFromStop(GameObject* car);
    Routine DoStuff();

private:
    float minSpeed = 0.005f;
};

}  // namespace ct
