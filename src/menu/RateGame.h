#pragma once
// The rating prompt of the menu (two steps: "do you like it?" then "rate us in the store")
// and the message for a player who finished the last level. Both are raised by the level end
// through the preferences "rate_game" and "show_final_message" and shown on the next menu visit.
#include "platform/core/Component.h"

namespace ct {

class RateGame : public Component {
public:
    static void Register();
    Ref<GameObject> rate_1;            // each with a WarningAnimation
    Ref<GameObject> rate_2;
    Ref<GameObject> finished_message;

    void Start() override;
    void ShowRate2();
    void CloseRate1();
    void CloseRate2();
    // Opens the store page; the player is never asked again.
    void Rate();
};

}  // namespace ct
