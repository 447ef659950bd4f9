// Crashes: a head-on crash halts the level once (one routine, one marker, one buzz), the
// revival upgrade absorbs one crash and ignores the pile-up right after it, the revive offer
// waits for the pop-up's answer, and a crash without a revive left ends the level at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AndroidVibration.h"
#include "game/GameManagerFixture.h"
#include "level/IngameInterface.h"
#include "level/WarningAnimation.h"
#include "platform/core/EventLog.h"
#include "platform/core/Layers.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Template.h"
#include "platform/services/RecordingVibrator.h"
#include "rules/CarPenalty.h"
#include "traffic/CarController.h"
#include "traffic/DestroyAfter.h"
#include "traffic/SpawnCars.h"

namespace ct::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class AccidentTest : public GameManagerFixture {
protected:
    AccidentTest() : physics(world) {
        world.AddSystem(&physics);
        world.SetService<PhysicsWorld>(&physics);
    }

    void SetUp() override {
        GameManagerFixture::SetUp();
        RegisterPlatformComponents();
        CarController::Register();
        CarPenalty::Register();
        DestroyAfter::Register();
        WarningAnimation::Register();
        EventLog::StartCapture();
        previousPhone = VibratorDevice::SetCurrent(std::make_unique<RecordingVibrator>());
        phone = &static_cast<RecordingVibrator&>(VibratorDevice::Current());
        AndroidVibration::Initialise();

        // The level as a crash sees it: the game manager (its own frame step off), the HUD on
        // "Canvas" with the revive pop-up, and the active map with its spawner.
        gm = MakeManager();
        gm->SetEnabled(false);
        gm->maxCarTime = {60};
        // One level, as a loaded save would have it: the level's end stores its result there.
        gm->TotalLevels = 1;
        gm->levelData.assign(1, LevelData{});
        gm->starsNeededToPlayLevel = {0};
        gm->carsNeededToPassFor3Stars = {15};
        gm->maxPenaltyPoints = 20;
        gm->RevivalHeart = Template::Load("prefabs/revival_heart");
        GameObject* canvas = world.CreateObject("Canvas");
        hud = canvas->AddComponent<IngameInterface>();
        hud->SetEnabled(false);  // its start-up reads the HUD's panels, which this level lacks
        GameObject* warnings = world.CreateObject("Warnings", canvas);
        respawn = world.CreateObject("respawn", warnings);
        respawn->AddComponent<WarningAnimation>();
        respawn->SetActive(false);
        GameObject* map = world.CreateObject("map");
        spawner = map->AddComponent<SpawnCars>();
        spawner->SetEnabled(false);
        gm->MapObject = Ref<GameObject>(map);
    }
    void TearDown() override {
        VibratorDevice::SetCurrent(std::move(previousPhone));
        AndroidVibration::Initialise();
        GameManagerFixture::TearDown();
    }

    // A car as its template builds it, driving along its heading at a brisk speed.
    CarController* MakeCar(const std::string& name, Vec2 at, float heading) {
        GameObject* car = world.CreateObject(name);
        car->SetTag("Car");
        car->SetPosition({at, 0});
        car->SetRotationZ(heading);
        car->AddComponent<Rigidbody>()->SetFreezeRotation(true);
        GameObject* body = world.CreateObject("body", car);
        body->SetLayer(static_cast<int>(Layer::Car));
        body->AddComponent<BoxCollider>()->SetSize({0.25f, 0.5f});
        car->AddComponent<CarPenalty>();
        auto* controller = car->AddComponent<CarController>();
        controller->isStopped = false;
        controller->optimalSpeed = 1.5f;
        controller->Speed = 1.5f;
        return controller;
    }

    // Two cars driving into each other; returns after the frame of the first contact.
    void HeadOn(const std::string& a = "north", const std::string& b = "south") {
        first = MakeCar(a, {0, -0.4f}, 0);
        second = MakeCar(b, {0, 0.4f}, 180);
        for (int i = 0; i < 60 && phone->requests.size() == buzzesBefore(); ++i) Frames();
        ASSERT_GT(phone->requests.size(), buzzesBefore()) << "the cars never touched";
    }
    size_t buzzesBefore() const { return buzzBase; }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.RunFrame(kFrame);
    }
    int CountObjects(const std::string& name) const {
        int n = 0;
        for (GameObject* root : world.roots()) n += root->name() == name && !root->IsBeingRemoved();
        return n;
    }
    int CountCars() const { return static_cast<int>(world.FindObjectsOfType<CarController>().size()); }

    // Whether the level was told to end (the scene flow's EndGame, or the log line saying it
    // is not there yet).
    template <class G>
    bool LevelEnded(G& manager) {
        if constexpr (requires { manager.EndGame(); })
            return manager.isEndingGame;
        else
            return CountLogLines("the level cannot end") > 0;
    }

    PhysicsWorld physics;
    std::unique_ptr<VibratorDevice> previousPhone;
    RecordingVibrator* phone = nullptr;
    size_t buzzBase = 0;
    GameManager* gm = nullptr;
    IngameInterface* hud = nullptr;
    GameObject* respawn = nullptr;
    SpawnCars* spawner = nullptr;
    CarController* first = nullptr;
    CarController* second = nullptr;
};

const OneShot kCrashBuzz{500, 200};

TEST_F(AccidentTest, HeadOnCrashRunsOneAccidentWithOneMarkerAndOneBuzz) {
    HeadOn();

    const auto accidents = EventLog::CapturedOfType("accident");
    ASSERT_EQ(accidents.size(), 1u);
    CarController* crashed = accidents[0]["car"] == "north" ? first : second;
    CarController* other = crashed == first ? second : first;

    ASSERT_EQ(phone->requests.size(), 1u);
    EXPECT_EQ(std::get<OneShot>(phone->requests[0]), kCrashBuzz);
    EXPECT_EQ(CountLogLines("Accident()"), 1);

    // The marker on the car whose report came first; the other car only noted the hit.
    auto* crashedPenalty = crashed->GetComponent<CarPenalty>();
    ASSERT_NE(crashedPenalty->HasPenalty("accident"), nullptr);
    EXPECT_EQ(other->GetComponent<CarPenalty>()->HasPenalty("accident"), nullptr);
    ASSERT_EQ(crashed->allHitObjects.size(), 1u);
    EXPECT_EQ(crashed->allHitObjects[0].get(), &other->gameObject());
    // By the other car's report the wreck is no longer tagged "Car", so it lists nothing.
    EXPECT_TRUE(other->allHitObjects.empty());
    EXPECT_EQ(crashed->gameObject().tag(), "Default");
    EXPECT_EQ(other->gameObject().tag(), "Car");
    EXPECT_EQ(crashed->signals, 3);

    // The whole level stands still and no penalty counts while it does.
    for (CarController* car : {first, second}) {
        EXPECT_TRUE(car->isAccident);
        EXPECT_TRUE(car->isForcedStopped);
    }
    EXPECT_TRUE(hud->immuneToPenalty);
    EXPECT_FALSE(spawner->canSpawnCars);
    EXPECT_EQ(hud->CurrentPenaltyPoints, 0);

    // More bumps while the level stands change nothing.
    Frames(30);
    EXPECT_EQ(EventLog::CapturedOfType("accident").size(), 1u);
    EXPECT_EQ(phone->requests.size(), 1u);
}

TEST_F(AccidentTest, RevivalUpgradeRemovesBothCarsWithAHeartEachAndPlayGoesOn) {
    gm->isRevivalUpgradeEnabled = true;
    HeadOn();

    EXPECT_EQ(CountObjects("revival_heart"), 2);
    Frames();
    EXPECT_EQ(CountCars(), 0);
    const auto removed = EventLog::CapturedOfType("car_removed");
    ASSERT_EQ(removed.size(), 2u);
    for (const auto& r : removed) EXPECT_EQ(r["by"], "revival");
    EXPECT_EQ(EventLog::CapturedOfType("revival").size(), 1u);
    EXPECT_TRUE(EventLog::CapturedOfType("accident").empty());
    EXPECT_FALSE(gm->isRevivalUpgradeEnabled) << "once per level";
    EXPECT_FALSE(hud->immuneToPenalty);
    EXPECT_TRUE(spawner->canSpawnCars);
    EXPECT_EQ(hud->CurrentPenaltyPoints, 0);

    // The hearts go by themselves; the transition ends after half a second; the next crash is
    // an accident.
    Frames(60);
    EXPECT_EQ(CountObjects("revival_heart"), 0);
    EXPECT_FALSE(gm->isRevivalUpgradeInTransition);
    buzzBase = phone->requests.size();
    HeadOn("east", "west");
    EXPECT_EQ(EventLog::CapturedOfType("accident").size(), 1u);
}

TEST_F(AccidentTest, CrashWithinHalfASecondOfTheRevivalOnlyBuzzesAndTurnsImmunityOn) {
    gm->isRevivalUpgradeEnabled = true;
    HeadOn();
    Frames();
    ASSERT_TRUE(gm->isRevivalUpgradeInTransition);
    buzzBase = phone->requests.size();

    HeadOn("east", "west");
    Frames();
    // Each car of the new crash reports it: a buzz each, and nothing else happens.
    ASSERT_EQ(phone->requests.size(), buzzBase + 2);
    EXPECT_EQ(std::get<OneShot>(phone->requests.back()), kCrashBuzz);
    EXPECT_TRUE(hud->immuneToPenalty);
    EXPECT_EQ(CountCars(), 2);
    EXPECT_FALSE(first->isAccident);
    EXPECT_EQ(CountObjects("revival_heart"), 2) << "only the first crash's hearts";
    EXPECT_TRUE(EventLog::CapturedOfType("accident").empty());
    EXPECT_EQ(EventLog::CapturedOfType("revival").size(), 1u);
}

TEST_F(AccidentTest, CrashWithoutARevivalLeftEndsTheLevelAtOnce) {
    gm->canPlayerRevive = false;
    HeadOn();
    EXPECT_TRUE(LevelEnded(*gm)) << "no 1.5 s wait";
    Frames(120);
    EXPECT_FALSE(respawn->activeSelf()) << "no revive offer";
}

// The offer opens after 1.5 s; the answer decides. Diamonds cost exactly 5.
TEST_F(AccidentTest, ReviveOfferWaitsForTheAnswer) {
    struct Case {
        const char* what;
        int answer;
        int diamondsLeft;
        bool revived;
        bool otherGoneMeanwhile;  // the car it hit is removed while the offer is open
    } cases[] = {
        {"diamonds", 1, 2, true, false},
        {"rewarded ad, the other car removed meanwhile", 2, 7, true, true},
        {"declined", -1, 7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CarController* car : world.FindObjectsOfType<CarController>()) Destroy(&car->gameObject());
        Frames();
        gm->canPlayerRevive = true;
        gm->isEndingGame = false;
        gm->player_diamonds = 7;
        gm->reviveState = 0;
        respawn->SetActive(false);
        buzzBase = phone->requests.size();
        Log::StartCapture();

        HeadOn(std::string("a_") + c.what, std::string("b_") + c.what);
        Frames(static_cast<int>(1.4 / kFrame));
        EXPECT_FALSE(respawn->activeSelf()) << "the level stands still for 1.5 s first";
        Frames(12);
        ASSERT_TRUE(respawn->activeSelf());
        EXPECT_FALSE(gm->canPlayerRevive) << "one offer per level";

        Frames(30);  // no answer yet: nothing happens
        EXPECT_EQ(CountCars(), 2);
        if (c.otherGoneMeanwhile) {
            const bool firstCrashed = EventLog::CapturedOfType("accident").back()["car"] == first->gameObject().name();
            Destroy(&(firstCrashed ? second : first)->gameObject());
            Frames();
        }

        gm->reviveState = c.answer;
        Frames();
        EXPECT_EQ(gm->reviveState, 0);
        EXPECT_EQ(gm->player_diamonds, c.diamondsLeft);
        Frames(static_cast<int>(1.1 / kFrame));
        if (c.revived) {
            EXPECT_EQ(CountCars(), 0) << "the map is cleared";
            EXPECT_TRUE(spawner->canSpawnCars);
            EXPECT_FALSE(hud->immuneToPenalty);
            EXPECT_FALSE(LevelEnded(*gm));
        } else {
            EXPECT_EQ(CountCars(), 2);
            EXPECT_TRUE(LevelEnded(*gm));
        }
    }
}

}  // namespace
}  // namespace ct::test
