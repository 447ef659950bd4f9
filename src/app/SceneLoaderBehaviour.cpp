#include "app/SceneLoaderBehaviour.h"

#include "platform/ComponentRegistry.h"
#include "platform/SceneManager.h"
#include "platform/World.h"

namespace ct {

void SceneLoaderBehaviour::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<SceneLoaderBehaviour>("SceneLoaderBehaviour")
        .Field("sceneName", &SceneLoaderBehaviour::sceneName)
        .Method("LoadScene", &SceneLoaderBehaviour::LoadScene);
}

void SceneLoaderBehaviour::LoadScene() { gameObject().world().scenes().LoadScene(sceneName); }

}  // namespace ct
