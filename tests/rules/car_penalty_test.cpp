// Penalties: the 5-second guard per code and car, what each code costs and how it sounds and
// buzzes, the HUD's immunity and a scene without a HUD, the marker (one per car, following the
// car's body, pulsing and vanishing, gone the frame after its car) and the waiting-time charge.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>

#include "app/AndroidVibration.h"
#include "app/AudioManager.h"
#include "level/IngameInterface.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/scene/Template.h"
#include "platform/services/RecordingVibrator.h"
#include "rules/CarPenalty.h"
#include "rules/PenaltyCircle.h"
#include "traffic/CarController.h"

namespace ct::test {
namespace {

// Charges cars through AddPenaltyOnCar, or by letting them wait, and checks where a charge shows
// up: the HUD's points, the audio play log, the recorded vibration requests, the event stream and
// the marker object. The fixture sets up the recording side before each test and gives the
// previous vibrator back afterwards. Time moves only through Frames, in steps of a sixtieth of a
// second, so the guard period and the marker's life can be counted in frames. A HUD exists only
// where a test makes one, as cars can be charged without it.
constexpr double kFrame = 1.0 / 60;

class CarPenaltyTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPlatformComponents();
        PenaltyCircle::Register();
        CarPenalty::Register();
        Log::SetEchoToStderr(false);
        Log::StartCapture();
        EventLog::StartCapture();
        // The recorder must be current before AndroidVibration::Initialise runs, so that the
        // set-up happens against it. The device it replaces is kept for TearDown.
        previousVibrator_ = VibratorDevice::SetCurrent(std::make_unique<RecordingVibrator>());
        AndroidVibration::Initialise();
        AudioDevice::Instance().SetMasterVolume(1);
        // The audio device is a singleton that outlives the test, so plays logged by an earlier
        // test are dropped before any are counted.
        AudioDevice::Instance().ClearPlayLog();
        GameObject* sounds = world.CreateObject("AudioManager");
        sounds->AddComponent<AudioSource>();
        sounds->AddComponent<AudioManager>();
    }
    void TearDown() override {
        // The recorder that SetCurrent hands back is not kept and is destroyed here, so
        // AndroidVibration is initialised again on the restored device.
        VibratorDevice::SetCurrent(std::move(previousVibrator_));
        AndroidVibration::Initialise();
        Log::StopCapture();
        Log::SetEchoToStderr(true);
    }

    // The unchecked cast holds only between SetUp and TearDown, while the recorder is the current
    // device.
    RecordingVibrator& Phone() { return static_cast<RecordingVibrator&>(VibratorDevice::Current()); }

    // The level HUD on "Canvas", with room for many penalties before the loss sequence.
    IngameInterface* MakeHud() {
        auto* hud = world.CreateObject("Canvas")->AddComponent<IngameInterface>();
        hud->MaxPenaltyPoints = 1000;
        return hud;
    }

    // A car root with its "body" a little ahead of the root, so that following the body shows.
    CarPenalty* MakeCar(const std::string& name, Vec2 at = {}) {
        GameObject* car = world.CreateObject(name);
        car->SetTag("Car");
        car->SetPosition({at, 0});
        world.CreateObject("body", car)->SetLocalPosition({0, 0.1f, 0});
        auto* penalty = car->AddComponent<CarPenalty>();
        penalty->penaltyCircle = Template::Load("prefabs/penalty_circle");
        return penalty;
    }

    // Returns null when no picture is active, as happens for a code without an illustration. More
    // than one active child fails the test, and the last one is returned.
    static GameObject* Shown(GameObject* marker) {
        GameObject* shown = nullptr;
        for (GameObject* child : marker->children())
            if (child->activeSelf()) {
                EXPECT_EQ(shown, nullptr) << "one picture at a time";
                shown = child;
            }
        return shown;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
    }

    World world;

private:
    std::unique_ptr<VibratorDevice> previousVibrator_;
};

TEST_F(CarPenaltyTest, SameCodeOnSameCarCountsOnceInFiveSeconds) {
    IngameInterface* hud = MakeHud();
    CarPenalty* car = MakeCar("car_01#1");
    Frames(1);
    auto charge = [&] { car->AddPenaltyOnCar("redlight", &car->gameObject()); };

    charge();
    EXPECT_EQ(hud->CurrentPenaltyPoints, 5);
    Frames(60);
    charge();  // 1 s later
    // 60 + 240 frames make 300, which is 5.0 s after the first charge. The guard includes its
    // limit, so this one is still a repeat.
    Frames(240);
    charge();  // exactly 5.0 s after the first
    EXPECT_EQ(hud->CurrentPenaltyPoints, 5);
    EXPECT_TRUE(car->hasPenalty()) << "5.0 s is still recent";
    EXPECT_EQ(AudioDevice::Instance().PlayLog().size(), 1u) << "a guarded repeat is silent";
    EXPECT_EQ(Phone().requests.size(), 1u);

    // Frame 301 passes the limit. The repeats did not restart the guard: the one at 1 s is only
    // about 4 s old now, yet the next charge counts.
    Frames(1);
    EXPECT_FALSE(car->hasPenalty());
    charge();  // just after 5 s
    EXPECT_EQ(hud->CurrentPenaltyPoints, 10);
    ASSERT_EQ(car->active_penalties.size(), 1u) << "one entry per code";

    // All four calls leave an event, the two repeats included. A repeat still reports the code's 5
    // points, but "counted" is false and the total stays where it was.
    const auto events = EventLog::CapturedOfType("penalty");
    ASSERT_EQ(events.size(), 4u);
    const bool counted[] = {true, false, false, true};
    const int totals[] = {5, 5, 5, 10};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i]["car"], "car_01#1");
        EXPECT_EQ(events[i]["code"], "redlight");
        EXPECT_EQ(events[i]["points"], 5);
        EXPECT_EQ(events[i]["counted"], counted[i]);
        EXPECT_EQ(events[i]["total"], totals[i]);
        EXPECT_EQ(events[i].value("reason", ""), counted[i] ? "" : "repeat");
    }
}

TEST_F(CarPenaltyTest, NewCodeCountsAtOnceAndReplacesTheMarker) {
    IngameInterface* hud = MakeHud();
    CarPenalty* car = MakeCar("car");
    Frames(1);
    car->AddPenaltyOnCar("redlight", &car->gameObject());
    // A Ref turns false once its object is destroyed, which a raw pointer could not show; the
    // check after the next frame relies on that.
    Ref<GameObject> first = car->activeCircle;
    ASSERT_TRUE(first);
    EXPECT_EQ(Shown(first.get())->name(), "tlight_red");
    Frames(60);
    // Only one second has passed, but the guard is kept per code, so "priority" counts beside
    // "redlight" and the total goes from 5 to 10.
    car->AddPenaltyOnCar("priority", &car->gameObject());
    EXPECT_EQ(hud->CurrentPenaltyPoints, 10);
    Frames(1);
    EXPECT_FALSE(first) << "the old marker is gone";
    ASSERT_TRUE(car->activeCircle);
    EXPECT_EQ(Shown(car->activeCircle.get())->name(), "priority");
    EXPECT_EQ(world.FindObjectsOfType<PenaltyCircle>().size(), 1u);
    ASSERT_EQ(car->active_penalties.size(), 2u);
    EXPECT_EQ(car->active_penalties[0].code_name, "redlight");
    EXPECT_EQ(car->active_penalties[1].code_name, "priority");
    // HasPenalty returns the address of the entry inside active_penalties, not a copy, and null
    // for a code that this car was never charged with.
    EXPECT_EQ(car->HasPenalty("priority"), &car->active_penalties[1]);
    EXPECT_EQ(car->HasPenalty("stop"), nullptr);
}

TEST_F(CarPenaltyTest, EachCodeHasItsPointsSoundBuzzAndPicture) {
    const Waveform ticking{{0, 50, 10, 50, 10, 50, 10, 50, 10}, -1};
    const struct {
        const char* code;
        int points;
        const char* sound;  // "" silent
        // Left at its default where buzzes is false. It is not compared then; the test checks
        // instead that no request was made.
        VibrationRequest buzz;
        bool buzzes;
        const char* picture;  // "" none found
    } cases[] = {
        {"redlight", 5, "bad2", OneShot{300, 75}, true, "tlight_red"},
        {"crossing", 3, "bad1", OneShot{150, 50}, true, "crossing"},
        {"stop", 5, "bad2", OneShot{300, 75}, true, "stop_sign"},
        {"priority", 5, "bad1", OneShot{150, 50}, true, "priority"},
        {"accident", 0, "bad1", {}, false, "accident"},
        {"time", 3, "ticking", ticking, true, "time"},
        {"speeding", 5, "", {}, false, ""},
    };
    IngameInterface* hud = MakeHud();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A new car for each code, so that no marker from the code before can be mistaken for this
        // one's.
        CarPenalty* car = MakeCar(std::string("car ") + c.code);
        AudioDevice::Instance().ClearPlayLog();
        Phone().requests.clear();
        Log::StartCapture();
        // The HUD keeps adding up over the whole table, so only the difference is compared:
        // "crossing" takes it from 5 to 8, which is its 3 points.
        const int before = hud->CurrentPenaltyPoints;

        car->AddPenaltyOnCar(c.code, &car->gameObject());

        EXPECT_EQ(hud->CurrentPenaltyPoints - before, c.points);
        const auto played = AudioDevice::Instance().PlayLog();
        if (*c.sound) {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0].clip, c.sound);
            EXPECT_FLOAT_EQ(played[0].volume, 0.7f);
        } else {
            EXPECT_TRUE(played.empty());
        }
        ASSERT_EQ(Phone().requests.size(), c.buzzes ? 1u : 0u);
        if (c.buzzes) {
            EXPECT_EQ(Phone().requests[0], c.buzz);
        }
        ASSERT_TRUE(car->activeCircle);
        GameObject* shown = Shown(car->activeCircle.get());
        // A null result stands for the empty picture name. Only "speeding" expects that, and it is
        // also the only row that expects the log line about a missing illustration.
        EXPECT_EQ(shown ? shown->name() : "", c.picture);
        const auto& lines = Log::Captured();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "No penalty illustration found!"), *c.picture ? 0 : 1);
    }

    // An unknown code looks for a picture of its own name.
    TemplateRef own = Template::FromJson("speeding_circle", Json::parse(R"({
        "name": "speeding_circle",
        "components": [{"type": "PenaltyCircle", "penalty_illustrations": ["speeding"], "animDuration": 1}],
        "children": [{"name": "speeding", "active": false}]})"));
    // The car from the table was charged with "speeding" a moment ago and no time has passed, so
    // its guard would still hold; a new car starts without one.
    CarPenalty* car = MakeCar("car speeding, own marker");
    car->penaltyCircle = own;
    car->AddPenaltyOnCar("speeding", &car->gameObject());
    EXPECT_EQ(Shown(car->activeCircle.get())->name(), "speeding");
}

TEST_F(CarPenaltyTest, ImmuneOrMissingHudStillShowsMarkerAndSound) {
    for (bool withHud : {true, false}) {
        SCOPED_TRACE(withHud ? "immune HUD" : "no HUD");
        // Restarted in each round, because exactly one event is expected per round.
        EventLog::StartCapture();
        AudioDevice::Instance().ClearPlayLog();
        IngameInterface* hud = nullptr;
        if (withHud) {
            hud = MakeHud();
            hud->immuneToPenalty = true;
        }
        CarPenalty* car = MakeCar("car");
        car->AddPenaltyOnCar("stop", &car->gameObject());
        if (hud) {
            EXPECT_EQ(hud->CurrentPenaltyPoints, 0);
        }
        EXPECT_TRUE(car->activeCircle);
        EXPECT_EQ(AudioDevice::Instance().PlayLog().size(), 1u);
        EXPECT_TRUE(car->hasPenalty()) << "the car is still marked as penalised (no pass at the exit)";
        const auto events = EventLog::CapturedOfType("penalty");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["counted"], !withHud) << "only immunity stops the points";
        EXPECT_EQ(events[0].value("reason", ""), withHud ? "immune" : "");
        // Without a HUD the charge is reported as counted, yet the total is 0 as there are no
        // points to add to.
        EXPECT_EQ(events[0]["total"], 0);
        // The HUD has to be gone before the second round, which tests a world without one. Two
        // frames are needed: the car goes at the end of the first and its marker during the
        // second.
        if (hud) Destroy(&hud->gameObject());
        Destroy(&car->gameObject());
        Frames(2);
    }
}

TEST_F(CarPenaltyTest, MarkerFollowsTheBodyAndGoesTheFrameAfterItsCar) {
    CarPenalty* car = MakeCar("car", {1, 2});
    car->AddPenaltyOnCar("crossing", &car->gameObject());
    Ref<GameObject> marker = car->activeCircle;
    // Moved after the marker was made, so a marker that only started at the body would be left at
    // x = 1. The body sits 0.1 above the root, hence the expected y of 2.1.
    car->gameObject().SetPosition({1.5f, 2, 0});
    Frames(3);
    ASSERT_TRUE(marker);
    EXPECT_NEAR(marker->position().x, 1.5f, 1e-5);
    EXPECT_NEAR(marker->position().y, 2.1f, 1e-5) << "on the body, not the root";
    EXPECT_EQ(marker->parent(), nullptr) << "markers are not children of the car";

    Destroy(&car->gameObject());
    // The car still exists while this frame runs, so its marker finds it missing only in the next
    // one.
    Frames(1);  // the car goes at the end of this frame
    EXPECT_TRUE(marker);
    Frames(1);
    EXPECT_FALSE(marker);
}

TEST_F(CarPenaltyTest, WithoutPulseTimeTheMarkerGrowsShrinksOnceAndVanishes) {
    CarPenalty* car = MakeCar("car");
    Frames(1);
    // Made by hand and not through AddPenaltyOnCar, so that animDuration and the car can be set
    // before SetPenalty starts the animation.
    GameObject* marker = Instantiate(Template::Load("prefabs/penalty_circle"));
    Ref<GameObject> alive(marker);
    auto* circle = marker->GetComponent<PenaltyCircle>();
    circle->animDuration = 0;
    circle->car = Ref<GameObject>(&car->gameObject());
    circle->SetPenalty("time");
    // No frame runs between SetPenalty and this check, so the call itself makes the first step,
    // from 0.6 to 0.605.
    EXPECT_FLOAT_EQ(marker->localScale().x, 0.6f + 0.3f * kFrame) << "first pass at once, from minSize";

    float peak = 0, previous = marker->localScale().x;
    bool grewAgain = false, wentBelowHalf = false;
    int frames = 0;
    // The expected life is 1.39 / 0.3, about 4.63 s or 278 frames. The cap of 600 makes a marker
    // that never vanishes fail the test instead of hanging it.
    while (alive && frames < 600) {
        Frames(1);
        ++frames;
        // Once the Ref is false, marker and circle point to destroyed objects, so the loop must
        // leave before reading them.
        if (!alive) break;
        const float s = marker->localScale().x;
        EXPECT_FLOAT_EQ(marker->localScale().y, s);
        EXPECT_FLOAT_EQ(marker->localScale().z, 1);
        EXPECT_NEAR(circle->thisPenalty->rotationZ(), 0, 1e-3) << "the picture stays upright";
        // Tested before peak is updated, so the step that first reaches 1 is not taken for a
        // second pulse; only growth after it is.
        if (peak >= 1 && s > previous) grewAgain = true;
        peak = std::max(peak, s);
        if (s < 0.5f) wentBelowHalf = true;
        previous = s;
    }
    EXPECT_FALSE(alive) << "the marker removed itself";
    EXPECT_GE(peak, 1.0f);
    EXPECT_LT(peak, 1.0f + 0.3f * kFrame + 1e-4f);
    EXPECT_FALSE(grewAgain) << "no second pulse";
    EXPECT_TRUE(wentBelowHalf);
    // previous holds the last size seen before the marker went, which may lie up to one step of
    // 0.005 above the 0.01 where it ends.
    EXPECT_LE(previous, 0.01f + 0.3f * kFrame + 1e-4f);
    // 0.4 up, 0.99 down at 0.3 per second.
    EXPECT_NEAR(frames * kFrame, (0.4 + 0.99) / 0.3, 3 * kFrame);
}

TEST_F(CarPenaltyTest, WaitingTooLongChargesTimeThenEveryFifteenSeconds) {
    IngameInterface* hud = MakeHud();
    CarPenalty* penalty = MakeCar("car");
    // MakeCar adds no controller, so the cars of the other tests do not get waiting charges among
    // their counts.
    auto* controller = penalty->gameObject().AddComponent<CarController>();
    Frames(1);
    controller->timeUntilTimePenalty = 2;
    // 120 frames make the 2 s; the two extra carry the clock past the limit and absorb a frame
    // lost when the division is cut to an int.
    Frames(static_cast<int>(2 / kFrame) + 2);
    EXPECT_EQ(hud->CurrentPenaltyPoints, 3);
    // 15 s is well beyond the 5 s guard, so the second "time" charge counts in full and the total
    // goes from 3 to 6.
    Frames(static_cast<int>(15 / kFrame) + 2);
    EXPECT_EQ(hud->CurrentPenaltyPoints, 6);
    EXPECT_EQ(EventLog::CapturedOfType("penalty").size(), 2u);
}

}  // namespace
}  // namespace ct::test
