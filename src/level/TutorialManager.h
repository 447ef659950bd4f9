#pragma once
// The lessons of the first three levels, on "Main Camera" of the level scene. Level 1 stages a
// near-crash of two scripted cars and teaches stop and go; levels 2 and 3 freeze the traffic
// once and point at the traffic lights and the stop signs. A lesson repeats on every attempt
// until its level has a star. While `isOn` the spawner sends no car. The cars a lesson holds
// run up no waiting time, and when the level fails the lesson ends, its hints closing before
// the revive offer comes.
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
    // The loss sequence ends a lesson that runs or is about to: hints close, arrows go, the
    // cars it froze or held are let go.
    void EndLesson();
    // The same for the lesson of the level scene in `world`, if there is one.
    static void EndLessonIn(World& world);
    Routine TutorialLevel1();
    Routine TutorialLevel2();
    Routine TutorialLevel3();

private:
    Ref<GameManager> GM;
    // What a running lesson shows and holds, for EndLesson.
    Ref<GameObject> arrows_;
    std::vector<Ref<WarningAnimation>> hints_;
    std::vector<Ref<CarController>> held_;
    std::vector<Ref<CarController>> frozen_;

    // Levels 2 and 3: freeze the traffic once, show the arrows and the hint until a tap.
    Routine FreezeLesson(std::string lessonName, std::string arrowsName, std::string hintName);
    // The hint panel under "Canvas/Warnings" (they are stored inactive).
    WarningAnimation* FindHint(const std::string& name) const;
    // Ends a lesson that lacks its authored objects: the level must still go on.
    void GiveUp(const std::string& lesson, const std::string& what);
};

}  // namespace ct
