#pragma once
// The people of a map: sends a new person from a random start node of the walking network
// every `cooldown` seconds, the first at once.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/scene/Template.h"

namespace ct {

class PedestrianNode;

class PedestrianTraffic : public Component {
public:
    static void Register();

    std::vector<Ref<PedestrianNode>> startNodes;
    std::vector<TemplateRef> pedestrians;
    float cooldown = 5;

    void Start() override;
    Routine Spawner();
};

}  // namespace ct
