#pragma once
// The level's pause: the pause button stops the game clock and puts the pause menu over a dark
// backdrop; resume lets the game run again while the menu shrinks away.
#include "platform/core/Component.h"

namespace ct {

class InGameButtons : public Component {
public:
    static void Register();

    Ref<GameObject> pause_menu;  // carries a WarningAnimation
    Ref<GameObject> dark_bg;

    void PauseGame();
    void ResumeGame();
};

}  // namespace ct
