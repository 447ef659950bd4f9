#include "rules/StopSignTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "rules/CarPenalty.h"
#include "traffic/CarController.h"

namespace ct {

namespace {

// The car remembers the stop area it is in, so that its controller can release it when the
// player owns "no_stop". Written through a template so this file builds both before and after
// the controller carries the `stop_trigger` reference.
template <class Controller>
void SetStopTrigger(Controller& controller, StopSignTrigger* area) {
    if constexpr (requires { controller.stop_trigger = Ref<StopSignTrigger>(area); })
        controller.stop_trigger = Ref<StopSignTrigger>(area);
}

template <class Controller>
void ClearStopTrigger(Controller& controller, StopSignTrigger* area) {
    // Only our own entry: the car may already have reached the next stop area.
    if constexpr (requires { controller.stop_trigger.get(); })
        if (!area || controller.stop_trigger.get() == area) controller.stop_trigger.reset();
}

}  // namespace

void StopSignTrigger::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<StopSignTrigger>("StopSignTrigger");
}

void StopSignTrigger::Awake() {
    carsInside.clear();
    StartRoutine(DoStuff());
}

void StopSignTrigger::Start() { minSpeed = kStandingSpeed; }

void StopSignTrigger::OnTriggerEnter(Collider& other) {
    // Every collider of a car sits on a child, so the parent is the car.
    GameObject* car = other.gameObject().parent();
    if (!car) return;
    auto* controller = car->GetComponent<CarController>();
    if (!controller) return;
    Ref<GameObject> key(car);
    if (carsInside.count(key)) return;
    carsInside.emplace(key, false);
    SetStopTrigger(*controller, this);
}

void StopSignTrigger::OnTriggerExit(Collider& other) {
    GameObject* car = other.gameObject().parent();
    if (!car) return;
    auto* controller = car->GetComponent<CarController>();
    if (!controller) return;
    auto it = carsInside.find(Ref<GameObject>(car));
    if (it == carsInside.end()) return;
    // A car taken off the map ends its contacts with leave reports: it did not drive off.
    if (!it->second && !car->IsBeingRemoved())
        if (auto* penalty = car->GetComponent<CarPenalty>()) penalty->AddPenaltyOnCar("stop", car);
    ClearStopTrigger(*controller, this);
    carsInside.erase(it);
}

void StopSignTrigger::RemoveCarFromStop(GameObject* car) {
    if (carsInside.empty() || !car) return;
    auto it = carsInside.find(Ref<GameObject>(car));
    if (it == carsInside.end()) return;
    it->second = true;
    if (auto* controller = car->GetComponent<CarController>()) ClearStopTrigger(*controller, this);
}

bool StopSignTrigger::HasStopped(GameObject* car) const {
    auto it = carsInside.find(Ref<GameObject>(car));
    return it != carsInside.end() && it->second;
}

Routine StopSignTrigger::DoStuff() {
    for (;;) {
        // A copy: a car may leave (and be erased) while we look.
        std::vector<Ref<GameObject>> cars;
        cars.reserve(carsInside.size());
        for (const auto& [car, stopped] : carsInside)
            if (!stopped) cars.push_back(car);
        for (const Ref<GameObject>& car : cars) {
            GameObject* object = car.get();
            if (!object) continue;  // gone from the map
            auto* controller = object->GetComponent<CarController>();
            if (controller && controller->Speed <= minSpeed) {
                auto it = carsInside.find(car);
                if (it != carsInside.end()) it->second = true;
            }
        }
        co_await WaitSeconds{kCheckInterval};
    }
}

}  // namespace ct
