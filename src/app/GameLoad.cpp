#include "app/GameLoad.h"

#include "platform/ComponentRegistry.h"
#include "platform/SceneManager.h"
#include "platform/World.h"

namespace ct {

void GameLoad::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<GameLoad>("GameLoad");
}

void GameLoad::Start() {
    auto load = gameObject().world().scenes().LoadSceneAsync("menu");
    load->allowSceneActivation = true;
}

}  // namespace ct
