#pragma once
// Brings the level HUD in step by step after the level scene starts: the top panel first,
// the reward panel (which waits off-screen) a few seconds later.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ct {

class MainProgressiveLoading : public Component {
public:
    static void Register();

    Ref<GameObject> Top_Panel;
    Ref<GameObject> reward_panel;

    void Start() override;
    Routine Reveal();
};

}  // namespace ct
