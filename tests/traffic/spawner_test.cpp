// The car spawner and the entry locks: entry timers, the shrinking interval, the upgrade
// factors, which models are sent and where, the menu's decorative cars, and an entry kept busy
// by a car standing in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/GameManagerFixture.h"
#include "platform/core/EventLog.h"
#include "platform/core/Random.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Template.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"
#include "traffic/DestroyAfter.h"
#include "traffic/LockRoad.h"
#include "traffic/SpawnCars.h"
#include "traffic/Traffic.h"

namespace ct::test {
namespace {

constexpr double kFrame = 1.0 / 60;

// A small car model with the tag and drive on the root and the box on a "body" child in the Car
// layer. The name given here is what the log later reports as the model and what the car names
// start with.
TemplateRef CarModel(const std::string& name) {
    return Template::FromJson(name, Json::parse(R"({"tag": "Car",
        "components": [{"type": "CarDrive"}, {"type": "CarController", "isStopped": false, "optimalSpeed": 0.9}],
        "children": [{"name": "body", "layer": "Car", "components": [{"type": "BoxCollider", "size": [0.23, 0.45]}]}]})"));
}

// Adds physics, two car models and a map builder to the manager fixture. Tests build a map, run
// frames and then read what was sent from the captured event log.
class SpawnerTest : public GameManagerFixture {
protected:
    SpawnerTest() : physics(world) {
        // Physics is entered twice: as a system so that it runs with the world's frames, and as a
        // service so that other code can look it up.
        world.AddSystem(&physics);
        world.SetService<PhysicsWorld>(&physics);
    }
    void SetUp() override {
        GameManagerFixture::SetUp();
        // The component types have to be registered before cars are made from the models below,
        // which refer to them by name.
        RegisterPlatformComponents();
        CarDrive::Register();
        CarController::Register();
        EventLog::StartCapture();
        // A fixed seed makes the random intervals and picks the same on each run.
        Random::Seed(7);
        gm = MakeManager();
        gm->SetEnabled(false);  // no scene flow here
        gm->game_cars = {CarModel("car_01"), CarModel("car_02")};
        gm->player_cars = {"car_01", "car_02"};
    }

    // "maps/map" with entries spread along x, each with a straight road upwards.
    SpawnCars* BuildMap(int entries, bool lockFirst = false, bool menu = false) {
        GameObject* maps = world.CreateObject("maps");
        map = world.CreateObject("map", maps);
        // The map stays inactive while it is put together and is switched on at the end. Otherwise
        // its components would wake before the paths, the entry names and the menu flag are filled
        // in.
        map->SetActive(false);
        GameObject* waypoints = world.CreateObject("Waypoints", map);
        world.CreateObject("Edges", map);
        auto* traffic = map->AddComponent<Traffic>();
        for (int i = 0; i < entries; ++i) {
            const std::string name = "S" + std::to_string(i), end = "E" + std::to_string(i);
            GameObject* entry = world.CreateObject(name, waypoints);
            entry->SetPosition({i * 2.0f, 0, 0});
            world.CreateObject(end, waypoints)->SetPosition({i * 2.0f, 20, 0});
            // For entry 0 this gives "S0,E0,0,0": straight ahead with no named corner.
            traffic->paths.push_back(name + "," + end + ",0,0");
            traffic->startPoints.push_back(name);
            if (i == 0 && lockFirst) {
                // The locked entry gets a trigger box, which notices cars without pushing them,
                // and the LockRoad that reacts to it.
                entry->SetLayer(static_cast<int>(Layer::MapArea));
                auto* area = entry->AddComponent<BoxCollider>();
                area->SetSize({0.6f, 0.8f});
                area->SetTrigger(true);
                entry->AddComponent<LockRoad>();
            }
        }
        auto* spawner = map->AddComponent<SpawnCars>();
        spawner->mapFromTheMenu = menu;
        // Only a level map is handed to the manager; a menu map is left unassigned. This too
        // happens before the map wakes.
        if (!menu) gm->MapObject = Ref<GameObject>(map);
        map->SetActive(true);
        return spawner;
    }

    void RunFor(double seconds) {
        // The added 0.5 rounds to the nearest frame count, so a quotient such as 1199.9999 still
        // gives 1200 frames. RunFor(kFrame) runs exactly one frame.
        for (int n = static_cast<int>(seconds / kFrame + 0.5); n > 0; --n) world.RunFrame(kFrame);
    }

    struct Sent {
        double t;
        std::string car, model, entry;
    };
    // Returns all cars sent since SetUp, in the order they were logged. Later calls include the
    // earlier cars, so a test that wants only new ones must remember the previous count.
    static std::vector<Sent> SentCars() {
        std::vector<Sent> out;
        for (const Json& e : EventLog::CapturedOfType("car_spawned"))
            out.push_back({e["t"].get<double>(), e["car"], e["model"], e["entry"]});
        return out;
    }

    PhysicsWorld physics;
    GameManager* gm = nullptr;
    GameObject* map = nullptr;
};

TEST_F(SpawnerTest, EntryTimers) {
    SpawnCars* spawner = BuildMap(3);
    // Switched off so that no frame work touches the timers set by hand below.
    spawner->SetEnabled(false);
    struct Case {
        std::vector<float> times;
        // The wait is the smallest timer, with values below zero counting as 0: {2.5, 1} gives 1
        // and {2.5, -0.1, 1} gives 0. An empty list gives 1000, a long wait instead of a free
        // entry.
        float untilEmpty;
    } cases[] = {{{2.5f, 0, 1}, 0}, {{2.5f, 1}, 1}, {{2.5f, -0.1f, 1}, 0}, {{}, 1000}};
    for (const auto& c : cases) {
        spawner->startingPointsTimerTime = c.times;
        EXPECT_EQ(spawner->TimeUntilEmpty(), c.untilEmpty);
    }

    // Only free entries are taken, each then busy for 3 s.
    spawner->startingPointsTimerTime = {2.5f, 0, 1};
    EXPECT_EQ(spawner->getAvailableSpawningPoint(), "S1");
    EXPECT_EQ(spawner->startingPointsTimerTime, (std::vector<float>{2.5f, 3, 1}));
    EXPECT_EQ(spawner->availablePoints, std::vector<int>{1});
}

TEST_F(SpawnerTest, OneEntryNeverSendsTwoCarsWithinThreeSeconds) {
    SpawnCars* spawner = BuildMap(1);
    // Intervals of 0.5 to 1 s are far shorter than the 3 s for which an entry stays busy, so the
    // entry's timer sets the pace. About ten cars fit into 30 s, and asking for 8 leaves some
    // room.
    spawner->rateRangeMin = 0.5f;
    spawner->rateRangeMax = 1;
    RunFor(30);
    const auto sent = SentCars();
    ASSERT_GE(sent.size(), 8u);
    for (size_t i = 1; i < sent.size(); ++i) EXPECT_GE(sent[i].t - sent[i - 1].t, 3 - 1e-6) << "car " << i;
    EXPECT_TRUE(Log::CapturedContains(
        "Special case: All spawning points are busy. Waiting extra time until spawning a car!"));
}

TEST_F(SpawnerTest, IntervalStartsInThreeToSixAndShrinksToAQuarterAfter190s) {
    SpawnCars* spawner = BuildMap(6);
    // 38 steps in 190 s is one every 5 s. They add up to 38 * 0.02 = 0.76 and leave 0.24 of the
    // interval, so the 3 to 6 s become 0.72 to 1.44 s.
    RunFor(190 + 2 * kFrame);  // the shrink routine began with the first frame
    const auto early = SentCars();
    ASSERT_GE(early.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_GE(early[i].t - early[i - 1].t, 3 - 1e-6);
        EXPECT_LE(early[i].t - early[i - 1].t, 6 + kFrame);
    }
    EXPECT_NEAR(spawner->reducedRate, 0.76f, 1e-4) << "38 steps of 0.02, then no more";
    RunFor(10);
    EXPECT_NEAR(spawner->reducedRate, 0.76f, 1e-4);

    const size_t before = early.size();
    RunFor(20);
    const auto late = SentCars();
    ASSERT_GT(late.size(), before + 10);
    // Starts one past the first new car, because the gap before that car may have been drawn
    // before the last reduction.
    for (size_t i = before + 1; i < late.size(); ++i) {
        EXPECT_GE(late[i].t - late[i - 1].t, 0.72 - 1e-4);
        // A car can leave only on a frame, so a gap may run up to one frame over the drawn
        // interval.
        EXPECT_LE(late[i].t - late[i - 1].t, 1.44 + kFrame + 1e-4);
    }
    // Both start outside the possible range so that the first draw replaces them. With 2000 draws
    // the extremes come close to the limits, which shows that the whole range is used and not just
    // a part of it.
    float lo = 10, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        const float d = spawner->DrawInterval();
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    EXPECT_NEAR(lo, 0.72f, 0.01f);
    EXPECT_NEAR(hi, 1.44f, 0.01f);
    EXPECT_GE(lo, 0.72f - 1e-4f);
    EXPECT_LE(hi, 1.44f + 1e-4f);
}

TEST_F(SpawnerTest, SlowerSpawnUpgradeHighestGradeOnly) {
    // The factors do not multiply: grades 1 and 2 together give 1.2, not 1.1 * 1.2 = 1.32. With
    // 1.2 the range becomes 3.6 to 7.2 s.
    struct Case {
        std::vector<std::string> owned;
        float factor;
    } cases[] = {{{}, 1}, {{"slower_spawn_1"}, 1.1f}, {{"slower_spawn_1", "slower_spawn_2"}, 1.2f},
                 {{"slower_spawn_2", "slower_spawn_3"}, 1.3f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        // Set before the map is built, because the factor is already in the range after the first
        // frame.
        gm->player_upgrades = c.owned;
        SpawnCars* spawner = BuildMap(1);
        RunFor(kFrame);
        EXPECT_FLOAT_EQ(spawner->rateRangeMin, 3 * c.factor);
        EXPECT_FLOAT_EQ(spawner->rateRangeMax, 6 * c.factor);
        // The old map must be gone before the next case builds one under the same names, hence the
        // extra frame.
        Destroy(map->parent());
        RunFor(kFrame);
    }
}

TEST_F(SpawnerTest, SendsOnlyOwnedModelsUnderMapsWithUniqueNames) {
    // Neither car_01, which has a model but is not owned, nor car_99, which is owned but has no
    // model, may be sent.
    gm->player_cars = {"car_02", "car_99"};
    BuildMap(3);
    RunFor(40);
    const auto sent = SentCars();
    ASSERT_GE(sent.size(), 6u);
    std::set<std::string> names;
    for (const auto& s : sent) {
        EXPECT_EQ(s.model, "car_02");
        // rfind with position 0 tests whether the name starts with "car_02#".
        EXPECT_EQ(s.car.rfind("car_02#", 0), 0u) << s.car;
        names.insert(s.car);
        GameObject* car = world.Find("maps/" + s.car);
        ASSERT_NE(car, nullptr) << "level cars live beside the map, under maps";
        EXPECT_EQ(car->GetComponent<CarDrive>()->thisPath.size(), 1u) << "routed from its entry";
        EXPECT_EQ(car->GetComponent<CarDrive>()->thisPath[0]->_begin->name(), s.entry);
    }
    EXPECT_EQ(names.size(), sent.size());
}

TEST_F(SpawnerTest, NoOwnedModelOrPausedSpawningSendsNothing) {
    gm->player_cars = {};
    SpawnCars* spawner = BuildMap(2);
    RunFor(kFrame);
    EXPECT_EQ(spawner->runningRoutineCount(), 2) << "the spawn loop ended; the timers and the shrink go on";
    RunFor(20);
    EXPECT_TRUE(SentCars().empty());

    gm->player_cars = {"car_01"};
    // A new map is needed because the first spawner's loop has ended, and owning a car again would
    // not restart it.
    Destroy(map->parent());
    RunFor(kFrame);
    spawner = BuildMap(2);
    // Unlike an empty car list, this flag only holds the loop back, so it can go on once the flag
    // is set again.
    spawner->canSpawnCars = false;
    RunFor(20);
    EXPECT_TRUE(SentCars().empty());
    EXPECT_GT(spawner->reducedRate, 0) << "the shrink goes on while paused";
    spawner->canSpawnCars = true;
    RunFor(kFrame);
    // One frame after the pause exactly one car leaves: the overdue car goes at once, and the
    // intervals missed in 20 s are not made up for.
    EXPECT_EQ(SentCars().size(), 1u);
}

TEST_F(SpawnerTest, MenuCarsAreDecorations) {
    BuildMap(1, false, true);
    RunFor(kFrame);
    const auto sent = SentCars();
    ASSERT_EQ(sent.size(), 1u);
    // A menu car is found by its bare name, whereas level cars need the "maps/" prefix.
    GameObject* car = world.Find(sent[0].car);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->parent(), nullptr) << "at the top of the scene";
    // With its collider off, the car cannot touch anything in the menu, and the DestroyAfter
    // checked below takes it away again.
    EXPECT_FALSE(car->FindChild("body")->GetComponent<BoxCollider>()->enabled());
    auto* controller = car->GetComponent<CarController>();
    EXPECT_TRUE(controller->isUninteractable);
    EXPECT_NE(car->GetComponent<DestroyAfter>(), nullptr);
}

TEST_F(SpawnerTest, CarStandingInAnEntryKeepsItBusy) {
    SpawnCars* spawner = BuildMap(2, true);
    EXPECT_TRUE(Log::CapturedContains("carSpawner: map (SpawnCars)"));

    // A car waiting in entry S0: its body collider on a child, a dynamic body on the car.
    GameObject* waiting = world.CreateObject("waiting");
    waiting->AddComponent<Rigidbody>();
    GameObject* body = world.CreateObject("body", waiting);
    body->SetLayer(static_cast<int>(Layer::Car));
    body->AddComponent<BoxCollider>()->SetSize({0.23f, 0.45f});

    // Spawning held until the physics has seen the car in the entry.
    spawner->canSpawnCars = false;
    RunFor(2 * kFrame);
    spawner->canSpawnCars = true;
    RunFor(30);
    auto* lock = world.Find("maps/map/Waypoints/S0")->GetComponent<LockRoad>();
    // The index must match the position of S0 in the list of entries, since that is the timer the
    // lock keeps up.
    EXPECT_EQ(lock->i_index, 0);
    ASSERT_EQ(lock->cars_inside.size(), 1u);
    // The lock stores the car's root although the touching collider belongs to the child.
    EXPECT_EQ(lock->cars_inside[0].get(), waiting);
    auto sent = SentCars();
    ASSERT_GE(sent.size(), 5u);
    for (const auto& s : sent) EXPECT_EQ(s.entry, "S1") << "the other entry is still used";
    // While the car stands there the timer is kept near 2 s; 1.9 leaves room for the few frames it
    // may have counted down.
    EXPECT_GT(spawner->startingPointsTimerTime[0], 1.9f);

    // Removing the car ends its contact; the entry frees 2 s later and is used again.
    Destroy(waiting);
    RunFor(kFrame);
    EXPECT_TRUE(lock->cars_inside.empty());
    RunFor(30);
    sent = SentCars();
    // No car had left S0 before the removal, as checked above, so any S0 entry in the full list
    // was sent after it.
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const Sent& s) { return s.entry == "S0"; }));
}

}  // namespace
}  // namespace ct::test
