#pragma once
// Removes its scene object `time` seconds of game time after it starts (the menu's
// decorative cars get one when they are sent).
#include "platform/core/Component.h"

namespace ct {

class DestroyAfter : public Component {
public:
    float time = 25;

    static void Register();
    void Start() override;

private:
    Routine RemoveLater();
};

}  // namespace ct
