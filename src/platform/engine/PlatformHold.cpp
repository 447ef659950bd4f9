#include "platform/engine/PlatformHold.h"

#include "platform/audio/AudioDevice.h"
#include "platform/services/AdService.h"

namespace ct {

// The sound device outlives every engine; the next one starts unheld.
PlatformHold::~PlatformHold() { AudioDevice::Instance().SetSuspended(false); }

void PlatformHold::PlatformEvents(World& world) {
    const bool adShowing = AdService::Instance().IsShowing();
    world.time().SetHeld(adShowing);
    AudioDevice::Instance().SetSuspended(adShowing || !world.hasFocus());
}

}  // namespace ct
