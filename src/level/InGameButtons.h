#pragma once
// The level's pause: the pause button stops the game clock and puts the pause menu over a dark
// backdrop; resume lets the game run again while the menu shrinks away. A running level also
// pauses itself when the player turns away from the game (the window loses the focus, is
// minimised or hidden), as a phone game does in the background. Once the level has ended
// there is nothing left to pause: the button is switched off.
#include "platform/core/Component.h"

namespace ct {

class Button;

class InGameButtons : public Component {
public:
    static void Register();

    Ref<GameObject> pause_menu;  // carries a WarningAnimation
    Ref<GameObject> dark_bg;
    Ref<Button> pause_button;

    void PauseGame();
    void ResumeGame();
    // The end of the level (the scene flow's EndGame) switches the pause off for good.
    void LevelEnded();
    bool levelEnded() const { return levelEnded_; }

    void OnApplicationFocus(bool hasFocus) override;

private:
    bool levelEnded_ = false;
};

}  // namespace ct
