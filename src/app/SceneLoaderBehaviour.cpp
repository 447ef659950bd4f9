/*
 * Lets a scene object open another scene by name, through a method registered under the name
 * "LoadScene".
 */
#include "app/SceneLoaderBehaviour.h"

#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"

namespace ct {

// The static flag makes repeated calls harmless: the type is added to the registry once.
void SceneLoaderBehaviour::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance()
        .Add<SceneLoaderBehaviour>("SceneLoaderBehaviour")
        .Field("sceneName", &SceneLoaderBehaviour::sceneName)
        .Method("LoadScene", &SceneLoaderBehaviour::LoadScene);
}

void SceneLoaderBehaviour::LoadScene() { SceneManager::Of(gameObject().world()).LoadScene(sceneName); }

}  // namespace ct
