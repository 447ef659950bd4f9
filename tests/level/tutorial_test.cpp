// The lessons of levels 1 to 3 on a small level scene built from the real lesson prefabs and
// hint panels: a camera with the tutorial manager, the lesson's map and "Canvas/Warnings".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "level/TutorialManager.h"
#include "level/WarningAnimation.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/Template.h"
#include "platform/storage/Preferences.h"
#include "support/TempAssets.h"
#include "traffic/CarColor.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"
#include "traffic/CarShopInfo.h"
#include "traffic/ReduceCarColliderSize.h"
#include "traffic/ShadowPosition.h"

namespace ct::test {
namespace {

// Plays the lessons as a player would meet them: build a level, run frames, tap points of the
// world and watch cars, arrows and hints. BuildLevel must come first, because the tap and lookup
// helpers rely on its camera, canvas and lesson prefab. Stars decide whether a lesson runs at all,
// and the manager's isOn tells whether the spawner is held back. Taps pass through the static
// Input state to the input system added to the world, and take effect in the next frame.
constexpr double kFrame = 1.0 / 60;

// How map_01 carries its lesson: the prefab as a child of the map, at the map's origin.
constexpr const char* kCanvas = R"({
  "name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [{"name": "Warnings",
    "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
    "children": [{"template": "prefabs/level/accident1"}, {"template": "prefabs/level/accident2"},
                 {"template": "prefabs/level/redlight"}, {"template": "prefabs/level/stop"}]}]})";

// Log, Preferences and Input are shared by the whole process, so the fixture resets them around
// each test instead of relying on a new World to do it.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Log::StartCapture();
        // Preferences go to a temporary directory, set before anything is deleted, so that stored
        // data elsewhere is left alone.
        Preferences::Instance().SetDirectory(data.str());
        Preferences::Instance().DeleteAll();
        RegisterPlatformComponents();
        GameManager::Register();
        WarningAnimation::Register();
        CarController::Register();
        CarDrive::Register();
        CarColor::Register();
        CarShopInfo::Register();
        ShadowPosition::Register();
        ReduceCarColliderSize::Register();
        TutorialManager::Register();
        Input::Reset();
        world.AddSystem(&input);
    }
    void TearDown() override {
        world.RemoveSystem(&input);
        Input::Reset();
        Log::StopCapture();
        // Cleared while the temporary directory is still set, and detached from it before `data`
        // is destroyed.
        Preferences::Instance().DeleteAll();
        Preferences::Instance().SetDirectory({});
    }

    // The level scene of `level` (1-based) with the given stars of levels 1 to 3. The tutorial
    // manager is added last, as the level scene's objects wake together.
    void BuildLevel(int level, std::vector<int> stars) {
        GM = world.CreateObject("GameManager")->AddComponent<GameManager>();
        GM->levelData.clear();
        for (int s : stars) GM->levelData.push_back(LevelData{s, 0, 0});
        // The selected map counts from 0 and `level` from 1, so level 2 selects map 1 and reads
        // the second star entry.
        GM->CurrentSelectedMap = level - 1;
        Instantiate(Template::FromJson("Canvas", Json::parse(kCanvas)));
        GameObject* maps = world.CreateObject("maps");
        map = world.CreateObject("map_0" + std::to_string(level), maps);
        Instantiate(Template::Load("prefabs/tutorial/TutorialLevel" + std::to_string(level)), map);
        GameObject* camera = world.CreateObject("Main Camera");
        camera->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        // On level 1 without stars isOn is already true when this returns, before any frame, so
        // the stars and the selected map have to be in place by now.
        TM = camera->AddComponent<TutorialManager>();
    }

    void Frame() { world.RunFrame(kFrame); }
    // Adding 0.5 rounds to the nearest whole frame, so a product such as 0.6 * 60 that falls just
    // short of 36 is not cut to 35.
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) Frame();
    }
    // Converts the point through the main camera, as taps are given in screen coordinates, and
    // runs one frame so that the tap is handled. Each tap therefore also moves the game on by 1/60
    // s.
    void TapWorld(Vec2 point) {
        Input::InjectTap(Camera::Main()->WorldToScreenPoint({point, 0}).xy());
        Frame();
    }
    GameObject* Hint(const std::string& name) { return world.Find("Canvas/Warnings")->FindChild(name); }
    bool HintOpen(const std::string& name) { return Hint(name)->activeSelf(); }
    // Looks only under TutorialLevel1, so it serves the level 1 tests. Gives null when there is no
    // such child.
    CarController* LessonCar(const std::string& name) {
        GameObject* car = world.Find("TutorialLevel1")->FindChild(name);
        return car ? car->GetComponent<CarController>() : nullptr;
    }
    // A car of the traffic, standing for one the spawner sent: a real model driving north.
    CarController* TrafficCar(Vec2 at) {
        GameObject* car = Instantiate(Template::Load("NewCars/car_01"), {at, 0}, 0);
        car->GetComponent<CarDrive>()->angle = 90;
        return car->GetComponent<CarController>();
    }

    // Members are destroyed in reverse order: the world goes before the input system it was given,
    // and the directory goes last.
    TempDir data;
    InputSystem input;
    World world;
    GameManager* GM = nullptr;
    GameObject* map = nullptr;
    TutorialManager* TM = nullptr;
};

TEST_F(TutorialTest, LevelWithAStarHasNoLesson) {
    BuildLevel(1, {1, 0, 0});
    EXPECT_FALSE(TM->isOn);
    RunFor(5);
    EXPECT_FALSE(TM->isOn) << "the spawner sends cars at once";
    EXPECT_FALSE(LessonCar("map1tutorial_car1")->gameObject().activeSelf());
    EXPECT_FALSE(HintOpen("accident1"));
    // Capturing began in SetUp, so even a lesson that started and ended between the checks above
    // would be found here.
    for (const std::string& line : Log::Captured()) EXPECT_EQ(line.find("Tutorial level1 started!"), std::string::npos);
}

TEST_F(TutorialTest, LevelOneStopsTheCrashAndWaitsForTheCarToBeReleased) {
    BuildLevel(1, {0, 0, 0});
    EXPECT_TRUE(TM->isOn) << "held from creation, before the spawner's first frame";
    // Held as Ref because the cars are destroyed before the test ends; a Ref then tests false,
    // where a plain pointer would dangle.
    Ref<CarController> car1(LessonCar("map1tutorial_car1")), car2(LessonCar("map1tutorial_car2"));
    ASSERT_TRUE(car1 && car2);
    EXPECT_TRUE(car1->gameObject().activeSelf() && car2->gameObject().activeSelf());
    GameObject* arrow = car1->gameObject().FindChild("accident_arrow_map1");
    EXPECT_FALSE(arrow->activeSelf());

    // A tap on the car on its way in does nothing: it is unstoppable.
    RunFor(1);
    TapWorld(car1->gameObject().position().xy());
    EXPECT_FALSE(car1->isStopped);

    // Gives up after 360 frames, so a lesson that never freezes fails the assertion below instead
    // of looping forever.
    int frames = 0;
    while (!HintOpen("accident1") && frames++ < 60 * 6) Frame();
    ASSERT_TRUE(HintOpen("accident1")) << "the scene freezes within 6 s";
    // The first car comes from the left along x. It must have reached -1.5 when the scene freezes,
    // and 0.2 is the room allowed for overshoot.
    EXPECT_GE(car1->gameObject().position().x, -1.5f);
    EXPECT_LT(car1->gameObject().position().x, -1.3f);
    EXPECT_TRUE(arrow->activeSelf());
    const Vec3 frozen1 = car1->gameObject().position(), frozen2 = car2->gameObject().position();
    RunFor(2);
    // Exact equality is meant: a frozen car does not move at all. Each car is checked on the axis
    // it drives along, x for the first and y for the second.
    EXPECT_EQ(car1->gameObject().position().x, frozen1.x) << "both cars stand while the hint is up";
    EXPECT_EQ(car2->gameObject().position().y, frozen2.y);
    EXPECT_TRUE(HintOpen("accident1")) << "the lesson waits for the player";

    // Anywhere on the screen: the lesson stops the first car for the player.
    TapWorld({2.5f, 4.5f});
    EXPECT_TRUE(car1->isStopped);
    EXPECT_TRUE(car1->isUnstoppable) << "not yet the player's to tap";
    EXPECT_TRUE(car1->enabled() && car2->enabled());
    EXPECT_TRUE(car1->animationPlaying()) << "the tap feedback shows";
    EXPECT_FALSE(arrow->activeSelf());
    RunFor(0.5);
    EXPECT_FALSE(HintOpen("accident1"));

    // The second car drives through the junction in front of the first.
    RunFor(2.6);
    ASSERT_TRUE(car1 && car2);
    EXPECT_FALSE(car1->isAccident);
    EXPECT_GT(car2->gameObject().position().y, 0.5f) << "car 2 has cleared the crossing lane";
    // The 0.25 reaches ahead of the car's centre in its driving direction, so the centre has to
    // stand left of -0.2.
    EXPECT_LT(car1->gameObject().position().x + 0.25f, 0.05f) << "car 1 stands before car 2's lane";
    EXPECT_EQ(car1->Speed, 0.0f);
    // With the tap's own frame and the waits before it, this is about 3.3 s after the first tap.
    RunFor(0.2);
    EXPECT_TRUE(HintOpen("accident2"));
    EXPECT_TRUE(arrow->activeSelf());
    // From here the player's own tap works on the car, which the next step depends on.
    EXPECT_FALSE(car1->isUnstoppable);

    // Only a tap on the car ends the lesson.
    TapWorld({2.5f, 4.5f});
    RunFor(1);
    EXPECT_TRUE(TM->isOn);
    EXPECT_TRUE(car1->isStopped);
    TapWorld(car1->gameObject().position().xy());
    EXPECT_FALSE(car1->isStopped);
    RunFor(1);
    EXPECT_FALSE(TM->isOn) << "the car drives off and the spawner may start";
    EXPECT_FALSE(HintOpen("accident2"));
    EXPECT_FALSE(arrow->activeSelf());

    // Both scripted cars leave at their markers.
    RunFor(8);
    // A false Ref means that the car was destroyed, not merely hidden or stopped.
    EXPECT_FALSE(car1);
    EXPECT_FALSE(car2);
}

// One lesson of the freezing kind: the level counted from 1, the arrows' object inside that
// level's lesson prefab, and the hint panel under Canvas/Warnings.
struct FreezeLesson {
    int level;
    const char* arrows;
    const char* hint;
};

class TutorialFreezeTest : public TutorialTest, public ::testing::WithParamInterface<FreezeLesson> {};

TEST_P(TutorialFreezeTest, CarsOnTheMapStandUntilATap) {
    const FreezeLesson lesson = GetParam();
    std::vector<int> stars{1, 1, 1};
    // Only the lesson's own level lacks a star; for level 2 the list becomes {1, 0, 1}.
    stars[static_cast<size_t>(lesson.level - 1)] = 0;
    BuildLevel(lesson.level, stars);
    GameObject* arrows = world.Find("TutorialLevel" + std::to_string(lesson.level))->FindChild(lesson.arrows);
    ASSERT_NE(arrows, nullptr);
    // Unlike level 1, the lesson does not hold the spawner from the start, since it needs cars on
    // the map to freeze.
    EXPECT_FALSE(TM->isOn) << "the first cars may come in";

    RunFor(1);
    Ref<CarController> early(TrafficCar({1.5f, -4}));
    // The car enters at 1 s and the early tap falls at 1.5 s. After 0.6 s more, about 2.1 s in,
    // the hint has to be up.
    RunFor(0.5);
    TapWorld({2.5f, 4.5f});  // too early: not counted for the hint to come
    RunFor(0.6);
    ASSERT_TRUE(HintOpen(lesson.hint));
    EXPECT_TRUE(TM->isOn);
    EXPECT_TRUE(arrows->activeSelf());
    EXPECT_FALSE(early->enabled());
    const float standing = early->gameObject().position().y;

    // Placed in another lane, at x -1.5 instead of 1.5, to keep it apart from the standing car.
    // The freeze disables the cars present when it happens and does not go on catching new ones.
    Ref<CarController> later(TrafficCar({-1.5f, -4}));
    RunFor(1);
    EXPECT_TRUE(HintOpen(lesson.hint)) << "the early tap did not end the lesson";
    EXPECT_EQ(early->gameObject().position().y, standing);
    EXPECT_TRUE(later->enabled()) << "a car that came after the freeze is not touched";

    TapWorld({2.5f, 4.5f});
    // The lesson ends and the arrows go in the frame of the tap, while the hint closes by its
    // animation, hence the half second before it is checked.
    EXPECT_FALSE(TM->isOn);
    EXPECT_TRUE(early->enabled());
    EXPECT_FALSE(arrows->activeSelf());
    RunFor(0.5);
    EXPECT_FALSE(HintOpen(lesson.hint));
    EXPECT_GT(early->gameObject().position().y, standing) << "released, it drives on";
}

// The last argument names each case after its level, so a failure reads as Level2 or Level3
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Levels, TutorialFreezeTest,
                         ::testing::Values(FreezeLesson{2, "redlight_arrows_map2", "redlight"},
                                           FreezeLesson{3, "stop_arrows_map3", "stop"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
}  // namespace ct::test
