#pragma once
// One point of a map's walking network. People walk along its directed links; a two-way
// pavement is authored as a link each way. The node's scale x is the size of the square
// around it in which people aim, so a crowd does not walk in single file.
#include <vector>

#include "platform/core/Component.h"

namespace ct {

class PedestrianNode : public Component {
public:
    static void Register();

    std::vector<Ref<PedestrianNode>> directions;
    bool showGizmos = true;  // for the level editor only
};

}  // namespace ct
