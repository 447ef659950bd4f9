#pragma once
// The splash screen: after a short while it opens the scene it was authored with.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ct {

class SplashBehaviour : public Component {
public:
    static void Register();

    // How long the splash stays up, in seconds of game time.
    static constexpr double kShowSeconds = 2.0;

    std::string sceneName;

    void OnEnable() override;
    Routine WaitAndLoad(double waitTime);
};

}  // namespace ct
