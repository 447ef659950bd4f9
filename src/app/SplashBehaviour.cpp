#include "app/SplashBehaviour.h"

#include "platform/ComponentRegistry.h"
#include "platform/SceneManager.h"
#include "platform/World.h"

namespace ct {

void SplashBehaviour::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<SplashBehaviour>("SplashBehaviour").Field("sceneName", &SplashBehaviour::sceneName);
}

void SplashBehaviour::OnEnable() { StartRoutine(WaitAndLoad(kShowSeconds)); }

Routine SplashBehaviour::WaitAndLoad(double waitTime) {
    co_await WaitSeconds{waitTime};
    gameObject().world().scenes().LoadScene(sceneName);
}

}  // namespace ct
