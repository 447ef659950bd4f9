#include "app/GameComponents.h"

#include "app/SampleComponents.h"
#include "platform/PlatformComponents.h"

namespace ct {

void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterPlatformComponents();
    RegisterSampleComponents();
}

}  // namespace ct
