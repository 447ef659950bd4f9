#pragma once
// The lessons of the first three levels, on "Main Camera" of the level scene. While `isOn`
// the spawner sends no car.
#include "platform/Component.h"
#include "platform/Routine.h"

namespace ct {

class GameManager;

class TutorialManager : public Component {
public:
    static void Register();
    bool isOn = false;

    void Awake() override;
    Routine TutorialLevel1();
    Routine TutorialLevel2();
    Routine TutorialLevel3();

private:
    Ref<GameManager> GM;
};

}  // namespace ct
