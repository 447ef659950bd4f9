#pragma once
// Goes on to the menu as soon as its scene runs: the menu is loaded in the background and
// activates by itself when ready.
#include "platform/core/Component.h"

namespace ct {

class GameLoad : public Component {
public:
    static void Register();

    void Start() override;
};

}  // namespace ct
