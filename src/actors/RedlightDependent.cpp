/*
 * Holds people back at a guarded crossing. The trigger callbacks keep the list of people inside,
 * and the DoStuff routine goes through it, matches each person's next node to a light and sets
 * isStayingOnRed. Pedestrian::PedActivity reads that flag at its own next look and stops or
 * releases the walk.
 */
#include "actors/RedlightDependent.h"

#include <algorithm>

#include "actors/Pedestrian.h"
#include "actors/PedestrianNode.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "rules/TrafficLight.h"

namespace ct {

namespace {
constexpr double kCheckEvery = 0.5;
// Spare time a person needs on top of the walk before the cars get green again.
constexpr float kMargin = 0.25f;

// Expects the collider on a direct child of the person; for anything else that enters, such as a
// car, it gives null.
Pedestrian* PersonOf(Collider& collider) {
    GameObject* root = collider.gameObject().parent();
    return root ? root->GetComponent<Pedestrian>() : nullptr;
}
}  // namespace

void RedlightDependent::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<RedlightDependent>("RedlightDependent")
        .Field("trafficLights", &RedlightDependent::trafficLights)
        .Field("pedestrianNodes", &RedlightDependent::pedestrianNodes);
}

void RedlightDependent::Start() { StartRoutine(DoStuff()); }

void RedlightDependent::OnTriggerEnter(Collider& other) {
    if (Pedestrian* person = PersonOf(other)) pedestriansInside.emplace_back(person);
}

void RedlightDependent::OnTriggerExit(Collider& other) {
    Pedestrian* person = PersonOf(other);
    if (!person) return;
    // Removes a single entry, as each enter report added one, so someone with several colliders
    // stays listed until the last has left.
    auto it = std::find(pedestriansInside.begin(), pedestriansInside.end(), Ref<Pedestrian>(person));
    if (it != pedestriansInside.end()) pedestriansInside.erase(it);
}

// A walk of 0.5 at speed 0.25 takes 2 seconds, so the red must have more than 2.25 seconds left.
bool RedlightDependent::canPedestrianPass(float distance, const TrafficLight& TL, const Pedestrian& p) {
    return TL.color == TrafficLight::kRed && TL.currentCooldown > distance / p.speed + kMargin;
}

Routine RedlightDependent::DoStuff() {
    for (;;) {
        // People whose walk ended inside the area are gone without a leave report.
        std::erase_if(pedestriansInside, [](const Ref<Pedestrian>& p) { return !p; });
        for (const Ref<Pedestrian>& ref : pedestriansInside) {
            Pedestrian* person = ref.get();
            if (!person) continue;
            PedestrianNode* heading = person->nextnode.get();
            if (!heading) continue;
            auto node = std::find(pedestrianNodes.begin(), pedestrianNodes.end(), Ref<PedestrianNode>(heading));
            if (node == pedestrianNodes.end()) continue;  // walking along the pavement, not over
            // The node's place in its list picks the light. A crossing with no light at that place
            // leaves the person's flag as it was.
            const size_t k = static_cast<size_t>(node - pedestrianNodes.begin());
            TrafficLight* light = k < trafficLights.size() ? trafficLights[k].get() : nullptr;
            if (!light) continue;
            const Vec3 at = person->gameObject().position();
            const float distance = Vec2::Distance({at.x, at.y}, person->destination);
            // Worked out afresh on each pass from the distance still to go, so a person held back
            // is released once a long enough red begins.
            person->isStayingOnRed = !canPedestrianPass(distance, *light, *person);
        }
        co_await WaitSeconds{kCheckEvery};
    }
}

}  // namespace ct
