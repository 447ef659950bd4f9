#pragma once
// What a level card says the level contains: the feature codes ("train", "speed" ...) in the
// order the card shows their icons. Authored on each card.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace ct {

class GameContent : public Component {
public:
    static void Register();
    std::vector<std::string> content;
};

}  // namespace ct
