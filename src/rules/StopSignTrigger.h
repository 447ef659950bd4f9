#pragma once
// A stop area: every car must come to a stand inside it before it leaves, or it gets "stop".
// The "no_stop" upgrade lets the player release the cars waiting inside with a press
// (the car controller calls RemoveCarFromStop on the area in the car's `stop_trigger`).
#include <map>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ct {

class StopSignTrigger : public Component {
public:
    static void Register();

    // The cars inside, true once stopped (or released by the "no_stop" upgrade).
    std::map<Ref<GameObject>, bool, bool (*)(const Ref<GameObject>&, const Ref<GameObject>&)> carsInside{
        [](const Ref<GameObject>& a, const Ref<GameObject>& b) { return a.token() < b.token(); }};

    // How often the cars inside are looked at.
    static constexpr float kCheckInterval = 0.01f;

    StopSignTrigger() : minSpeed(kStandingSpeed) {}

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void RemoveCarFromStop(GameObject* car);
    Routine DoStuff();

    bool HasStopped(GameObject* car) const;

private:
    static constexpr float kStandingSpeed = 0.005f;
    float minSpeed;  // a car at or below this speed counts as standing
};

}  // namespace ct
