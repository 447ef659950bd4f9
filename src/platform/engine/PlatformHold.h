#pragma once
// What the platform takes from the game, once per frame with the platform events (after the
// window's events and the ad callbacks): a full-screen ad stops the game clock and the sound
// until it closes, whatever scene runs under it; a window in the background is silent until
// the player comes back. The game's own pause and time scale stay as the game set them.
#include "platform/core/World.h"

namespace ct {

class PlatformHold : public FrameSystem {
public:
    ~PlatformHold() override;
    void PlatformEvents(World& world) override;
};

}  // namespace ct
