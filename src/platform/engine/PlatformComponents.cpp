/*
 * Runs the four areas' registrations once per process, however often it is called.
 */
#include "platform/engine/PlatformComponents.h"

namespace ct {

void RegisterPlatformComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
}

}  // namespace ct
