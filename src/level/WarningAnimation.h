#pragma once
// The pop-up animation every panel shares: opening grows the panel from nothing to its
// authored size in about 1/6 s, closing shrinks it away and hides it. The panel's own scale is
// the open size, so the close puts it back before hiding, ready for the next open.
// Both run on scaled frame time: a panel opened while the game is paused waits at size 0.
#include "platform/core/Component.h"

namespace ct {

class WarningAnimation : public Component {
public:
    static void Register();

    // Shows the panel and grows it.
    void Open();
    // Shrinks the panel and hides it.
    void Close();

    Routine OpenAnim();
    Routine CloseAnim();
};

}  // namespace ct
