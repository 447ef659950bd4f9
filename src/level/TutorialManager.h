#pragma once
// The lessons of the first three levels, on "Main Camera" of the level scene. Level 1 stages a
// near-crash of two scripted cars and teaches stop and go; levels 2 and 3 freeze the traffic
// once and point at the traffic lights and the stop signs. A lesson repeats on every attempt
// until its level has a star. While `isOn` the spawner sends no car.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace ct {

class CarController;
class GameManager;
class GameObject;
class WarningAnimation;

class TutorialManager : public Component {
public:
    static void Register();
    bool isOn = false;

    // Chooses the lesson of the level being played, if it still has no star.
    void Awake() override;
    Routine TutorialLevel1();
    Routine TutorialLevel2();
    Routine TutorialLevel3();

private:
    Ref<GameManager> GM;

    // Levels 2 and 3: freeze the traffic once, show the arrows and the hint until a tap.
    Routine FreezeLesson(std::string lessonName, std::string arrowsName, std::string hintName);
    // The hint panel under "Canvas/Warnings" (they are stored inactive).
    WarningAnimation* FindHint(const std::string& name) const;
    // Ends a lesson that lacks its authored objects: the level must still go on.
    void GiveUp(const std::string& lesson, const std::string& what);
};

}  // namespace ct
