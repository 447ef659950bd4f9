#include "level/TutorialManager.h"

#include "game/GameManager.h"
#include "level/WarningAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"

namespace ct {

namespace {

// Level 1 freezes the scene once the first car has driven this far towards the junction.
constexpr float kFreezeX = -1.5f;
// After the simulated tap, time for the second car to drive through the junction.
constexpr float kPassBySeconds = 3.0f;
// Levels 2 and 3 let the first cars come in before pointing at them.
constexpr float kFreezeDelaySeconds = 2.0f;
// The first car counts as driving off again from this speed on.
constexpr float kDrivingOffSpeed = 0.1f;

bool HasNoStar(const GameManager& gm, int level) {
    const auto& data = gm.levelData;
    return level >= 0 && level < static_cast<int>(data.size()) && data[static_cast<size_t>(level)].stars == 0;
}

void SetControllers(const std::vector<Ref<CarController>>& cars, bool on) {
    for (const Ref<CarController>& c : cars)
        if (c) c->SetEnabled(on);
}

void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// A car's press began this frame (first touch or left mouse button).
bool Tapped() { return Input::PressBegan(); }

}  // namespace

void TutorialManager::Register() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Instance().Add<TutorialManager>("TutorialManager").Field("isOn", &TutorialManager::isOn);
}

void TutorialManager::Awake() {
    GameObject* manager = Find("GameManager");
    GM = Ref<GameManager>(manager ? manager->GetComponent<GameManager>() : nullptr);
    if (!GM) {
        LogLine("TutorialManager: no GameManager; no lesson");
        return;
    }
    const int map = GM->CurrentSelectedMap;
    if (map == 0 && HasNoStar(*GM, 0))
        StartRoutine(TutorialLevel1());
    else if (map == 1 && HasNoStar(*GM, 1))
        StartRoutine(TutorialLevel2());
    else if (map == 2 && HasNoStar(*GM, 2))
        StartRoutine(TutorialLevel3());
}

void TutorialManager::EndLesson() {
    StopAllRoutines();
    for (const Ref<WarningAnimation>& hint : hints_)
        if (hint && hint->gameObject().activeSelf()) hint->Close();
    Show(arrows_, false);
    for (const Ref<CarController>& car : held_)
        if (car) car->isHeldByLesson = false;
    SetControllers(frozen_, true);
    hints_.clear();
    held_.clear();
    frozen_.clear();
    if (isOn) LogLine("Tutorial ended: the level failed");
    isOn = false;
}

void TutorialManager::EndLessonIn(World& world) {
    GameObject* camera = world.Find("Main Camera");
    if (auto* lesson = camera ? camera->GetComponent<TutorialManager>() : nullptr) lesson->EndLesson();
}

WarningAnimation* TutorialManager::FindHint(const std::string& name) const {
    GameObject* warnings = gameObject().world().Find("Canvas/Warnings");
    GameObject* panel = warnings ? warnings->FindChild(name) : nullptr;
    return panel ? panel->GetComponent<WarningAnimation>() : nullptr;
}

void TutorialManager::GiveUp(const std::string& lesson, const std::string& what) {
    LogLine("Tutorial ", lesson, ": ", what, "; the lesson is skipped");
    isOn = false;
}

Routine TutorialManager::TutorialLevel1() {
    // Held from the very first moment, so the spawner never starts before the lesson.
    LogLine("Tutorial level1 started!");
    isOn = true;

    // The map is switched on by the game manager's first frame step, after this scene woke:
    // wait for it, but give up if the active map turns out to have no lesson.
    World& world = gameObject().world();
    GameObject* lesson = world.Find("TutorialLevel1");
    while (!lesson) {
        if (GM && GM->MapObject && GM->MapObject->activeInHierarchy()) {
            GiveUp("level1", "no \"TutorialLevel1\" on the map");
            co_return;
        }
        co_await NextFrame{};
        lesson = world.Find("TutorialLevel1");
    }

    GameObject* carObject1 = lesson->FindChild("map1tutorial_car1");
    GameObject* carObject2 = lesson->FindChild("map1tutorial_car2");
    CarController* c1 = carObject1 ? carObject1->GetComponent<CarController>() : nullptr;
    CarController* c2 = carObject2 ? carObject2->GetComponent<CarController>() : nullptr;
    GameObject* arrowObject = carObject1 ? carObject1->FindChild("accident_arrow_map1") : nullptr;
    WarningAnimation* hint1 = FindHint("accident1");
    WarningAnimation* hint2 = FindHint("accident2");
    if (!c1 || !c2 || !arrowObject || !hint1 || !hint2) {
        GiveUp("level1", "its cars, arrow or hints are missing");
        co_return;
    }
    // A template instance cannot point outside itself, so each car's destination marker sits
    // beside the cars as "<car>_destination" and is bound here, before the cars start.
    for (GameObject* car : {carObject1, carObject2}) {
        auto* drive = car->GetComponent<CarDrive>();
        if (drive && !drive->TutorialDestination)
            drive->TutorialDestination = Ref<GameObject>(lesson->FindChild(car->name() + "_destination"));
        if (!drive || !drive->TutorialDestination) {
            GiveUp("level1", car->name() + " has no destination");
            co_return;
        }
    }

    Ref<CarController> car1(c1), car2(c2);
    Ref<GameObject> arrow(arrowObject);
    Ref<WarningAnimation> accident1(hint1), accident2(hint2);
    const std::vector<Ref<CarController>> both{car1, car2};
    arrows_ = arrow;
    hints_ = {accident1, accident2};
    held_ = both;

    Show(arrow, false);
    carObject1->SetActive(true);
    carObject2->SetActive(true);
    car1->isUnstoppable = true;
    car2->isUnstoppable = true;
    // However long the player takes to read and tap, the lesson's cars are not late.
    car1->isHeldByLesson = true;
    car2->isHeldByLesson = true;

    // The first car drives up until the crash is plain to see.
    while (car1 && car1->gameObject().position().x < kFreezeX) co_await NextFrame{};
    if (!car1) {
        GiveUp("level1", "the first car went away");
        co_return;
    }

    // Freeze and explain.
    Show(arrow, true);
    SetControllers(both, false);
    if (accident1) accident1->Open();

    // The tap may land anywhere: the lesson stops the car for the player.
    do co_await NextFrame{};
    while (!Tapped());
    if (accident1) accident1->Close();
    Show(arrow, false);
    SetControllers(both, true);
    if (!car1) {
        GiveUp("level1", "the first car went away");
        co_return;
    }
    car1->isStopped = true;
    car1->StartRoutine(car1->TouchAnimation());
    co_await WaitSeconds{kPassBySeconds};

    // Now the player releases the car for real, with a tap on it.
    if (accident2) accident2->Open();
    if (car1) car1->isUnstoppable = false;
    Show(arrow, true);
    while (car1 && car1->Speed < kDrivingOffSpeed) co_await NextFrame{};

    if (accident2) accident2->Close();
    Show(arrow, false);
    for (const Ref<CarController>& car : both)
        if (car) car->isHeldByLesson = false;
    held_.clear();
    isOn = false;
}

Routine TutorialManager::TutorialLevel2() { return FreezeLesson("TutorialLevel2", "redlight_arrows_map2", "redlight"); }

Routine TutorialManager::TutorialLevel3() { return FreezeLesson("TutorialLevel3", "stop_arrows_map3", "stop"); }

Routine TutorialManager::FreezeLesson(std::string lessonName, std::string arrowsName, std::string hintName) {
    World& world = gameObject().world();
    co_await WaitSeconds{kFreezeDelaySeconds};

    GameObject* lesson = world.Find(lessonName);
    GameObject* arrowsObject = lesson ? lesson->FindChild(arrowsName) : nullptr;
    WarningAnimation* hintPanel = FindHint(hintName);
    if (!arrowsObject || !hintPanel) {
        GiveUp(lessonName, "its arrows or hint are missing");
        co_return;
    }
    Ref<GameObject> arrows(arrowsObject);
    Ref<WarningAnimation> hint(hintPanel);
    arrows_ = arrows;
    hints_ = {hint};

    // Only the cars already on the map stand still; the spawner holds back the rest.
    isOn = true;
    std::vector<Ref<CarController>> frozen;
    for (GameObject* car : world.FindAllWithTag("Car"))
        if (auto* controller = car->GetComponent<CarController>()) frozen.emplace_back(controller);
    SetControllers(frozen, false);
    frozen_ = frozen;
    Show(arrows, true);
    hint->Open();

    do co_await NextFrame{};
    while (!Tapped());
    Show(arrows, false);
    if (hint) hint->Close();
    isOn = false;
    SetControllers(frozen, true);
    frozen_.clear();
}

}  // namespace ct
