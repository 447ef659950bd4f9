#pragma once
// A button's way to another scene: LoadScene opens `sceneName` at once.
#include <string>

#include "platform/core/Component.h"

namespace ct {

class SceneLoaderBehaviour : public Component {
public:
    static void Register();

    std::string sceneName;

    void LoadScene();
};

}  // namespace ct
