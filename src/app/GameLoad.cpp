/*
 * Requests the menu scene in Start and allows its activation at once, so no later step of this
 * component is needed.
 */
#include "app/GameLoad.h"

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

namespace ct {

void GameLoad::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<GameLoad>("GameLoad");
}

void GameLoad::Start() {
    auto load = SceneManager::Of(gameObject().world()).LoadSceneAsync("menu");
    load->allowSceneActivation = true;
}

}  // namespace ct
