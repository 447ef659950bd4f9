/*
 * Keeps a map supplied with walkers. Start launches the Spawner routine, which picks a random
 * template and start node, creates the person under this object, hands over the node and sleeps
 * for the cooldown. From there Pedestrian's own routines move the person.
 */
#include "actors/PedestrianTraffic.h"

#include <string>

#include "actors/Pedestrian.h"
#include "actors/PedestrianNode.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void PedestrianTraffic::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<PedestrianTraffic>("PedestrianTraffic")
        .Field("startNodes", &PedestrianTraffic::startNodes)
        .Field("pedestrians", &PedestrianTraffic::pedestrians)
        .Field("cooldown", &PedestrianTraffic::cooldown);
}

void PedestrianTraffic::Start() { StartRoutine(Spawner()); }

Routine PedestrianTraffic::Spawner() {
    // With either list empty there is no valid index to draw below, so the routine ends for good.
    if (startNodes.empty() || pedestrians.empty()) {
        LogLine("PedestrianTraffic: no start nodes or no pedestrian templates on ", gameObject().name());
        co_return;
    }
    for (;;) {
        const TemplateRef& templ = pedestrians[static_cast<size_t>(Random::Range(0, static_cast<int>(pedestrians.size())))];
        const Ref<PedestrianNode>& start =
            startNodes[static_cast<size_t>(Random::Range(0, static_cast<int>(startNodes.size())))];
        // People belong to the map: they go with it and are drawn only while it is shown.
        if (PedestrianNode* node = start.get()) {
            if (GameObject* person = Instantiate(templ, node->gameObject().position(), 0.0f, &gameObject())) {
                // Numbered over the whole game, like cars, so events can tell people apart.
                static int number = 0;
                person->SetName(templ->name() + "#" + std::to_string(++number));
                // Pedestrian::Move destroys a person that has no thisnode, so it is set right
                // after creation.
                if (auto* walker = person->GetComponent<Pedestrian>()) walker->thisnode = node;
            }
        }
        // Also reached when the node is gone or nothing was created: that turn is skipped and the
        // next draw waits as usual.
        co_await WaitSeconds{cooldown};
    }
}

}  // namespace ct
