#pragma once
// The loading scene's logo. While it grows and fades in, it wakes the game manager, reads the
// save, loads the car templates and loads the first real scene behind it: the menu for a
// returning player, the first level for a new one.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace ct {

class GameLogoAnimation : public Component {
public:
    static void Register();

    // The logo grows from 90 % back to its authored size in this many seconds.
    static constexpr float kGrowSeconds = 4.0f;

private:
    float initialSize = 0;  // the logo's authored width

public:
    Ref<GameObject> GM;  // the game manager's object, stored inactive in the scene

    void Start() override;
    Routine anim();
};

}  // namespace ct
