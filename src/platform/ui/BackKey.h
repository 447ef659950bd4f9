#pragma once
// The back step of the Escape key and of a phone's back key (SDL calls it "AC Back"): the first
// listed screen that a player sees gets its own way back pressed, as if the player had pressed
// it (the close of a pop-up, the back of a shop, the pause of a running level). Steps are
// authored topmost screen first; a step whose control is switched off takes the key and does
// nothing, so a covered screen behind it never reacts.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/scene/FieldReader.h"

namespace ct {

class Button;

class BackKey : public Component {
public:
    struct Step {
        Ref<GameObject> when;  // the screen
        Ref<Button> press;     // its way back
    };
    std::vector<Step> steps;

    // The key went down this frame.
    static bool Pressed();
    void Update() override;
};

void ReadField(const Json& j, BackKey::Step& out, const FieldReader& r);

}  // namespace ct
