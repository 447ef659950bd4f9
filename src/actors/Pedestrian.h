#pragma once
// A person walking the map's walking network node by node, never back to a node already
// visited; stops for cars ahead and gives them the "crossing" penalty.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ct {

class PedestrianNode;

class Pedestrian : public Component {
public:
    static void Register();

    int direction = 0;  // 0 up, 1 right, 2 down, 3 left
    bool move = false;
    float speed = 0.25f;
    Ref<PedestrianNode> thisnode;
    Ref<PedestrianNode> nextnode;
    Vec2 destination;
    bool isStayingOnRed = false;
    Vec2 directionVect{0, 0};

    void Start() override;
    void Update() override;
    static int GetDirection(Vec2 source, Vec2 dest);
    Routine Move();
    Routine PedActivity();

private:
    std::vector<std::string> used;
};

}  // namespace ct
