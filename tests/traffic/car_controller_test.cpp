// The car controller: braking and accelerating, movement along the heading, taps that stop
// and start cars (with their sound, buzz, event and fade), the waiting-time count, the
// start-up (touch area, signal arrows), and the shared colour of a car's painted parts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "app/AndroidVibration.h"
#include "app/AudioManager.h"
#include "game/GameManagerFixture.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EventLog.h"
#include "platform/core/Layers.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Template.h"
#include "platform/services/RecordingVibrator.h"
#include "traffic/CarColor.h"
#include "traffic/CarController.h"

namespace ct::test {
namespace {

// Runs cars through whole simulated frames and checks speed, position, taps, waiting time,
// start-up, removal events and paint. A typical test calls Services, then MakeCar, then runs a
// frame so that start-up is done before the first tap. A tap enters as a screen point, reaches the
// cars through the input system during the next frame, and its results are read back from the
// car's fields and from the captured events and sounds. Time moves in fixed steps of 1/60 s, so
// durations are compared with a tolerance of a frame or a few. The colour test at the end uses no
// fixture and does its own registration.
constexpr double kFrame = 1.0 / 60;

class CarControllerTest : public GameManagerFixture {
protected:
    // Input is static and outlives a test, so it is cleared before this test's input system joins
    // the world; a tap left over from an earlier test would otherwise reach the first frame here.
    void SetUp() override {
        GameManagerFixture::SetUp();
        Input::Reset();
        world.AddSystem(&input);
        EventLog::StartCapture();
    }
    // The input system is a member of this class and is destroyed before the base class part, so
    // it has to leave the world's system list first.
    void TearDown() override {
        world.RemoveSystem(&input);
        Input::Reset();
        GameManagerFixture::TearDown();
    }

    // The level's services: game manager (its own frame step off: no scene flow here), a
    // camera looking at the origin, and the sound manager.
    GameManager* Services(std::vector<std::string> upgrades = {}) {
        GameManager* gm = MakeManager();
        gm->SetEnabled(false);
        gm->player_upgrades = std::move(upgrades);
        gm->maxCarTime = {60};
        world.CreateObject("Main Camera")->AddComponent<Camera>();
        GameObject* sounds = world.CreateObject("AudioManager");
        sounds->AddComponent<AudioSource>();
        sounds->AddComponent<AudioManager>();
        return gm;
    }

    // A car as the template builds it: root with the controller, "body" with sprite and box.
    CarController* MakeCar(const std::string& name, Vec2 at = {0, 0}, float rotationZ = 0) {
        // The controller goes on last: it gives the body sprite its sorting order when it is
        // created, so the body must already be there.
        GameObject* car = world.CreateObject(name);
        car->SetPosition({at, 0});
        car->SetRotationZ(rotationZ);
        GameObject* body = world.CreateObject("body", car);
        body->AddComponent<SpriteRenderer>();
        body->AddComponent<BoxCollider>()->SetSize({0.25f, 0.5f});
        return car->AddComponent<CarController>();
    }

    // Dereferences without a check, so it suits only cars that have a "body" child with a sprite,
    // as MakeCar builds them.
    static SpriteRenderer& Body(CarController* c) {
        return *c->gameObject().FindChild("body")->GetComponent<SpriteRenderer>();
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
    }
    // A tap at a world point, through the camera, seen in the next frame.
    void TapAt(Vec2 worldPoint) {
        // Needs the main camera, so Services must have run. Exactly one frame follows, which means
        // that movement, fades and the waiting time have also advanced by one step when this
        // returns.
        Input::InjectTap(Camera::Main()->WorldToScreenPoint({worldPoint, 0}).xy());
        Frames();
    }

    InputSystem input;
};

// --- speed ---------------------------------------------------------------------------------

struct SpeedCase {
    const char* what;
    std::vector<std::string> upgrades;
    float startSpeed;
    bool stopped;
    float bonus;
    // Zero for a stopped car, otherwise cruising speed plus bonus: 0.075 + 0.1 = 0.175.
    float target;
    double seconds;  // game time to reach the target
};

// Each case starts from an empty world and counts frames until the speed meets its target. Braking
// from 0.075 takes 1.25 s, cut to a half or a quarter by handling 2 or 3. With a bonus the rate
// stays 0.075 per second, so reaching 0.175 takes 0.175 / 0.075 = 2.33 s, about 140 frames.
TEST_F(CarControllerTest, BrakingAndAcceleratingTimes) {
    const SpeedCase cases[] = {
        {"brake from cruising", {}, 0.075f, true, 0, 0, 1.25},
        {"brake, best handling (a lower grade also owned)", {"car_control_1", "car_control_3"}, 0.075f, true, 0, 0,
         1.25 * 0.25},
        {"brake, handling 2", {"car_control_2"}, 0.075f, true, 0, 0, 1.25 * 0.5},
        {"accelerate to cruising", {}, 0, false, 0, 0.075f, 1.0},
        {"accelerate with a bonus: the rate stays optimal/timeToAccelerate", {}, 0, false, 0.1f, 0.175f, 0.175 / 0.075},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Services runs again for each case, so the previous manager, camera and car must be gone
        // first or there would be two of each. The loop walks a copy of the root list, so it does
        // not matter whether Destroy alters the list itself.
        world.ProcessRemovals();
        for (GameObject* root : std::vector<GameObject*>(world.roots())) Destroy(root);
        world.ProcessRemovals();
        Services(c.upgrades);
        CarController* car = MakeCar("car");
        car->Speed = c.startSpeed;
        car->isStopped = c.stopped;
        car->bonusSpeed = c.bonus;

        double reached = -1;
        // Gives up after 600 frames, or 10 s. A target that is not met leaves reached at -1, which
        // then fails the time check below.
        for (int frame = 1; frame <= 600 && reached < 0; ++frame) {
            Frames();
            ASSERT_GE(car->Speed, 0) << "never negative";
            // The small slack allows for float rounding when the speed lands on its limit.
            ASSERT_LE(car->Speed, car->optimalSpeed + c.bonus + 1e-6f) << "never above the limit";
            if (std::fabs(car->Speed - c.target) < 1e-6f) reached = frame * kFrame;
        }
        // A target can only be seen at the end of a frame: 0.3125 s is 18.75 frames, so it shows
        // at frame 19, or 0.3167 s. One and a half frames of tolerance cover this rounding up.
        EXPECT_NEAR(reached, c.seconds, 1.5 * kFrame);
    }
}


TEST_F(CarControllerTest, LoweredBonusKeepsSpeedAndCarMovesAlongItsHeading) {
    Services();
    CarController* car = MakeCar("car", {1, 1}, 90);  // heading -x
    car->isStopped = false;
    // Above the limit of 0.075 that holds once the bonus is zero, so a controller that clamped the
    // speed would show up here.
    car->Speed = 0.175f;
    car->bonusSpeed = 0;  // lowered below the current speed
    Frames(60);
    EXPECT_FLOAT_EQ(car->Speed, 0.175f) << "the car does not slow down to a lowered limit";
    const Vec2 p = car->gameObject().position().xy();
    // 60 frames make one second, so at 0.175 units per second the car goes from x = 1 to 0.825,
    // while y stays put.
    EXPECT_NEAR(p.x, 1 - 0.175f, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
}

TEST_F(CarControllerTest, PauseFreezesSpeedPositionAndWaitingTime) {
    Services();
    CarController* car = MakeCar("car");
    car->isStopped = false;
    // Half a second of the one second it takes to reach cruising speed: the car is still
    // accelerating, so a single frame leaking through the pause would change its speed as well as
    // its position.
    Frames(30);
    const float speed = car->Speed, waiting = car->timeUntilTimePenalty;
    const Vec2 at = car->gameObject().position().xy();
    ASSERT_GT(speed, 0);
    world.time().SetTimeScale(0);
    Frames(120);
    // Compared exactly, since a time scale of zero must add nothing at all, not merely very
    // little.
    EXPECT_EQ(car->Speed, speed);
    EXPECT_EQ(car->timeUntilTimePenalty, waiting);
    EXPECT_EQ(car->gameObject().position().xy(), at);
}

// --- taps ----------------------------------------------------------------------------------

TEST_F(CarControllerTest, TapTogglesWithSoundBuzzAndEvent) {
    // The swap hands back the device that was there, which is kept so it can be restored at the
    // end. The cast below is valid because the recorder has just been installed.
    auto previous = VibratorDevice::SetCurrent(std::make_unique<RecordingVibrator>());
    auto& phone = static_cast<RecordingVibrator&>(VibratorDevice::Current());
    AndroidVibration::Initialise();
    // The audio device is shared by the whole process, so its volume and play log are set to a
    // known state before anything is counted.
    AudioDevice::Instance().SetMasterVolume(1);
    AudioDevice::Instance().ClearPlayLog();

    Services();
    CarController* car = MakeCar("car_03#4", {0.5f, -1});
    Frames();  // start-up: the touch area exists from here on

    TapAt({0.5f, -1.3f});  // inside the 1.5x area (half height 0.375), outside the body itself
    EXPECT_FALSE(car->isStopped);
    TapAt({0.5f, -1});
    EXPECT_TRUE(car->isStopped);
    TapAt({0.5f, -1.5f});  // just outside the area
    EXPECT_TRUE(car->isStopped);

    const auto played = AudioDevice::Instance().PlayLog();
    // Two entries for three taps: the press outside the area must leave no sound, and the same
    // count is asked of the buzzes and events below.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].clip, "wind_opened") << "the stopped car is about to go";
    EXPECT_EQ(played[1].clip, "wind_closed");
    EXPECT_FLOAT_EQ(played[0].volume, 0.65f);
    ASSERT_EQ(phone.requests.size(), 2u);
    const auto taps = EventLog::CapturedOfType("car_tapped");
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0]["car"], "car_03#4");
    EXPECT_EQ(taps[0]["stopped"], false);
    EXPECT_EQ(taps[1]["stopped"], true);
    // What was heard and felt is in the events too.
    const auto sounds = EventLog::CapturedOfType("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["name"], "wind_opened");
    EXPECT_FLOAT_EQ(sounds[0]["volume"].get<float>(), 0.65f);
    const auto buzzes = EventLog::CapturedOfType("vibration");
    ASSERT_EQ(buzzes.size(), 2u);
    EXPECT_EQ(buzzes[0]["pattern"], Json::array({0, 50}));
    EXPECT_EQ(buzzes[0]["amplitude"], 5);
    EXPECT_EQ(buzzes[0]["felt"], true);

    // Putting the old device back releases the recorder, so the phone reference must not be used
    // after this point.
    VibratorDevice::SetCurrent(std::move(previous));
    AndroidVibration::Initialise();
}

TEST_F(CarControllerTest, PressesThatDoNotToggle) {
    struct Case {
        const char* what;
        bool accident, uninteractable, unstoppable;
    } cases[] = {
        {"accident halts taps", true, false, false},
        {"menu car ignores presses", false, true, false},
        {"tutorial car cannot be stopped", false, false, true},
    };
    Services();
    float x = -2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cars of earlier cases stay in the world. They stand one unit apart, at x = -1, 0 and 1,
        // and a touch area reaches 0.1875 to each side, so each tap meets just its own car.
        CarController* car = MakeCar(c.what, {x += 1, 2});
        car->isAccident = c.accident;
        car->isUninteractable = c.uninteractable;
        car->isUnstoppable = c.unstoppable;
        Frames();
        TapAt({x, 2});
        // A new car starts out stopped, so still being stopped means that the press did not toggle
        // it.
        EXPECT_TRUE(car->isStopped);
        EXPECT_FALSE(car->animationPlaying());
    }
    EXPECT_TRUE(EventLog::CapturedOfType("car_tapped").empty());
}

TEST_F(CarControllerTest, OnePressTogglesEveryCarUnderIt) {
    Services();
    CarController* a = MakeCar("a", {0, 0});
    // Turned by 90 degrees, its touch area reaches 0.375 along x. The tap at x = 0.1 is thus
    // inside both this area and that of the first car, which reaches 0.1875.
    CarController* b = MakeCar("b", {0.2f, 0}, 90);
    b->isStopped = false;
    CarController* far = MakeCar("far", {2, 0});
    Frames();
    TapAt({0.1f, 0});
    // Each car flips its own state: the standing one goes and the driving one stops.
    EXPECT_FALSE(a->isStopped);
    EXPECT_TRUE(b->isStopped);
    EXPECT_TRUE(far->isStopped);
    EXPECT_EQ(EventLog::CapturedOfType("car_tapped").size(), 2u);
}

TEST_F(CarControllerTest, TapDuringFadeRestartsFromFullAlpha) {
    Services();
    CarController* car = MakeCar("car");
    Frames();
    TapAt({0, 0});
    // Alpha falls by 1.5 per second, which is 0.025 per frame; after the tap's frame and ten more
    // it is 1 - 11 * 0.025 = 0.725.
    const float step = 1.5f * static_cast<float>(kFrame);
    EXPECT_NEAR(Body(car).color.a, 1 - step, 1e-5) << "the fade's first step runs with the tap";
    Frames(10);
    ASSERT_NEAR(Body(car).color.a, 1 - 11 * step, 1e-4);

    TapAt({0, 0});
    // Tells a restart from a fade that merely went on: 0.975 against 0.7.
    EXPECT_NEAR(Body(car).color.a, 1 - step, 1e-5) << "restarted from full alpha";
    // Starts at one because the tap has already run the first frame of the fade. The limit of 120
    // frames makes a fade that never ends fail the check below instead of hanging the test.
    int frames = 1;
    while (car->animationPlaying() && frames < 120) {
        Frames();
        ++frames;
        // In steps of 0.025 the first value below half is about 0.475, hence a bound slightly
        // under it.
        ASSERT_GT(Body(car).color.a, 0.47f) << "turns back just below half";
    }
    EXPECT_FALSE(car->animationPlaying());
    EXPECT_EQ(Body(car).color.a, 1.0f) << "ends at exactly full alpha";
    EXPECT_NEAR(frames * kFrame, 0.67, 0.05);
    EXPECT_EQ(Body(car).color.r, 1.0f) << "only alpha changes";
}

TEST_F(CarControllerTest, CarWithoutSceneServicesStillDrives) {
    // No game manager, no camera, no sound manager: the car drives, presses pass it by.
    CarController* car = MakeCar("lonely");
    car->isStopped = false;
    Frames(30);
    // Given directly in screen coordinates, because TapAt would need the camera that this test
    // leaves out.
    Input::InjectTap({270, 480});
    Frames();
    EXPECT_FALSE(car->isStopped);
    EXPECT_GT(car->gameObject().position().y, 0);
    // 30 frames plus the one that saw the press make 31, so about 59.48 s remain.
    EXPECT_NEAR(car->timeUntilTimePenalty, 60 - 31 * kFrame, 1e-4) << "the default waiting time counts";
}

// --- waiting time --------------------------------------------------------------------------

TEST_F(CarControllerTest, WaitingTimeIsChargedAfterMaxCarTimeThenEvery15Seconds) {
    GameManager* gm = Services();
    gm->maxCarTime = {90, 20};
    // Picks the second entry, so the wait is 20 s and not 90.
    gm->CurrentSelectedMap = 1;
    CarController* car = MakeCar("car");
    car->isStopped = false;  // the count runs while the car drives

    std::vector<double> charges;
    Frames();
    EXPECT_NEAR(car->timeUntilTimePenalty, 20 - kFrame, 1e-5) << "the level's time per car";
    float last = car->timeUntilTimePenalty;
    // Covers 45 s, frame 1 having run above. Charges are due at 20 s and 35 s, and the next, at 50
    // s, falls outside, so exactly two are expected.
    for (int frame = 2; frame <= 60 * 45; ++frame) {
        Frames();
        // The count normally drops by 1/60 per frame, so a rise of more than a second can only be
        // the refill that follows a charge.
        if (car->timeUntilTimePenalty > last + 1) charges.push_back(frame * kFrame);
        last = car->timeUntilTimePenalty;
    }
    ASSERT_EQ(charges.size(), 2u);
    EXPECT_NEAR(charges[0], 20, 3 * kFrame);
    EXPECT_NEAR(charges[1] - charges[0], 15, 3 * kFrame);

    // The end of the level and an accident hold the count.
    for (bool ending : {true, false}) {
        // The first pass ends the level without an accident; the second clears that flag and sets
        // the accident, which shows that either one holds the count by itself.
        gm->isEndingGame = ending;
        car->isAccident = !ending;
        const float held = car->timeUntilTimePenalty;
        Frames(30);
        EXPECT_EQ(car->timeUntilTimePenalty, held);
    }
}

// --- start-up ------------------------------------------------------------------------------

TEST_F(CarControllerTest, StartUpBuildsTouchAreaAndSignalArrows) {
    Services();
    auto arrows = Template::FromJson("arrows", Json::parse(R"({"name": "arrows", "children": [{"name": "left"}]})"));
    CarController* car = MakeCar("car");
    car->SignalArrowsGO = arrows;
    world.CreateObject("SignalArrows", &car->gameObject());  // the authored child, replaced
    car->bodyOrderInLayer = 7;
    GameObject& root = car->gameObject();
    // The order is given when the controller is created (before the field above was set).
    EXPECT_EQ(Body(car).sortingOrder, 2);
    Frames();

    ASSERT_TRUE(car->TouchableObjectCollider);
    BoxCollider& area = *car->TouchableObjectCollider;
    EXPECT_EQ(area.gameObject().parent(), root.FindChild("body"));
    // One and a half times the body's box of 0.25 by 0.5.
    EXPECT_EQ(area.GetSize(), Vec2(0.375f, 0.75f));
    EXPECT_TRUE(area.isTrigger());
    EXPECT_EQ(area.gameObject().layer(), LayerFromName("CarTouch"));

    GameObject* shown = car->signalArrows();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->FindChild("left"), nullptr) << "a copy of the template";
    EXPECT_EQ(shown->name(), "SignalArrows");
    EXPECT_FALSE(shown->activeSelf());
    // One more frame lets the replaced child's removal finish. Both children bear the same name,
    // so they are counted rather than looked up.
    Frames();
    int named = 0;
    for (GameObject* child : root.children()) named += child->name() == "SignalArrows";
    EXPECT_EQ(named, 1) << "the authored arrows are gone";

    // The signal routine reads `signals` every half second.
    struct Case {
        int signals;
        bool shown;
        float rotation;
    } cases[] = {{1, true, 180}, {2, true, 0}, {3, false, 0}, {0, false, 0}};
    // The shown cases come first, so the last two prove that the arrows are switched off again,
    // and going from 1 to 2 proves that the half turn is undone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signals);
        car->signals = c.signals;
        // 31 frames are 0.517 s, just over the half second between reads, so the new value has
        // been read at least once.
        Frames(31);
        EXPECT_EQ(shown->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(shown->localEulerAngles().z, c.rotation);
        }
    }
}

TEST_F(CarControllerTest, RemovalReportsWhoRemovedTheCar) {
    CarController* plain = MakeCar("car_01#1");
    CarController* leaving = MakeCar("car_01#2");
    // Must be set before the car is destroyed, as the event reports the value found at removal; a
    // car that sets nothing is reported as "removed".
    leaving->removedBy = "exit";
    Frames();
    Destroy(&plain->gameObject());
    Destroy(&leaving->gameObject());
    Frames();
    const auto removed = EventLog::CapturedOfType("car_removed");
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0]["car"], "car_01#1");
    EXPECT_EQ(removed[0]["by"], "removed");
    EXPECT_EQ(removed[1]["by"], "exit");
}

// --- colour --------------------------------------------------------------------------------

TEST(CarColorTest, PaintedPartsShareTheBodysIndexCarsChooseIndependently) {
    // Both registrations come before the template is used, since its text names the component
    // types.
    RegisterPlatformComponents();
    CarColor::Register();
    World world;
    Log::SetEchoToStderr(false);
    const char* text = R"({"children": [
        {"name": "body", "components": [{"type": "SpriteRenderer"}, {"type": "CarColor", "availableColors": [
            "sprites/cars/car_01_0.svg", "sprites/cars/car_01_1.svg", "sprites/cars/car_01_2.svg",
            "sprites/cars/car_01_3.svg", "sprites/cars/car_01_4.svg"]}]},
        {"name": "roof", "components": [{"type": "SpriteRenderer"}, {"type": "CarColor", "availableColors": [
            "sprites/cars/car_02_0.svg", "sprites/cars/car_02_1.svg", "sprites/cars/car_02_2.svg",
            "sprites/cars/car_02_3.svg", "sprites/cars/car_02_4.svg"]}]}]})";
    auto model = Template::FromJson("painted", Json::parse(text));
    std::set<int> seen;
    // If the five variants are equally likely, 40 cars miss one of them with a chance of about 5 *
    // 0.8^40, or 0.07 percent.
    for (int i = 0; i < 40; ++i) {
        GameObject* car = Instantiate(model);
        // The colour is chosen when the parts start, so a frame must pass before the index and
        // sprites are read.
        world.RunFrame(kFrame);
        auto* body = car->FindChild("body")->GetComponent<CarColor>();
        auto* roof = car->FindChild("roof")->GetComponent<CarColor>();
        ASSERT_GE(body->colorchosen, 0);
        ASSERT_LT(body->colorchosen, 5);
        EXPECT_EQ(roof->colorchosen, body->colorchosen);
        // Both lists run from _0 to _4 in order, so a shared index shows as a shared ending: index
        // 2 gives car_01_2 and car_02_2.
        const auto suffix = "_" + std::to_string(body->colorchosen);
        EXPECT_EQ(car->FindChild("body")->GetComponent<SpriteRenderer>()->sprite.Name(), "car_01" + suffix);
        EXPECT_EQ(car->FindChild("roof")->GetComponent<SpriteRenderer>()->sprite.Name(), "car_02" + suffix);
        seen.insert(body->colorchosen);
    }
    EXPECT_EQ(seen.size(), 5u) << "every variant turns up";
}

}  // namespace
}  // namespace ct::test
