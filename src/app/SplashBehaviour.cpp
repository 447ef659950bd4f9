/*
 * Starts a timed routine when the component is enabled, which then opens the next scene.
 */
#include "app/SplashBehaviour.h"

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

namespace ct {

void SplashBehaviour::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<SplashBehaviour>("SplashBehaviour").Field("sceneName", &SplashBehaviour::sceneName);
}

// Every enabling starts a new wait.
void SplashBehaviour::OnEnable() { StartRoutine(WaitAndLoad(kShowSeconds)); }

Routine SplashBehaviour::WaitAndLoad(double waitTime) {
    // The routine suspends here; sceneName is read only after the wait, so a change made meanwhile
    // counts.
    co_await WaitSeconds{waitTime};
    SceneManager::Of(gameObject().world()).LoadScene(sceneName);
}

}  // namespace ct
