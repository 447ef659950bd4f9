/*
 * Start launches one routine that waits `time` seconds and then destroys the object the component
 * itself sits on.
 */
#include "traffic/DestroyAfter.h"

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void DestroyAfter::Register() {
    ComponentRegistry::Instance().Add<DestroyAfter>("DestroyAfter").Field("time", &DestroyAfter::time);
}

void DestroyAfter::Start() { StartRoutine(RemoveLater()); }

Routine DestroyAfter::RemoveLater() {
    co_await WaitSeconds{time};
    Destroy(&gameObject());
}

}  // namespace ct
