/*
 * Makes the node's links and its gizmo flag known to the component registry, once however often
 * Register is called.
 */
#include "actors/PedestrianNode.h"

#include "platform/scene/ComponentRegistry.h"

namespace ct {

void PedestrianNode::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<PedestrianNode>("PedestrianNode")
        .Field("directions", &PedestrianNode::directions)
        .Field("showGizmos", &PedestrianNode::showGizmos);
}

}  // namespace ct
