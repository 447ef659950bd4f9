// Level 1 played headless by the real program, as a bot would: the same seed gives the same
// game, cars come only from the player's garage, and taps on cars stop and release them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameComponents.h"
#include "app/Program.h"
#include "game/SaveFile.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Preferences.h"
#include "support/TempAssets.h"
#include "traffic/CarController.h"

namespace ct {
namespace {

// Plays level 1 in two ways. Two tests start the program as a child process and examine the event
// file it writes; the third builds an Engine inside the test itself, so that it can read a car's
// controller between frames. Each test first writes a save into its own temporary directory, and
// the child-process tests check the spawned models against the cars listed in that save. RunGame
// discards the child's output and returns its exit code, or -1 if it did not exit normally.
int RunGame(const std::string& args) {
    std::string cmd = std::string(CROSSTOWN_BINARY) + " --headless " + args + " > /dev/null 2>&1";
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Expects one JSON value per line and throws on a malformed one. A file that cannot be opened
// gives an empty list, not an error.
std::vector<nlohmann::json> ReadEvents(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Returns the raw text, so a comparison also covers event order and number formatting. A missing
// file reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A player who has played level 1 before (one star): the first lesson does not hold the traffic.
void WriteReturningPlayersSave(const test::TempDir& data, std::vector<std::string> cars) {
    SaveGameData save;
    // The list must be assigned before the lines below index into it; entry 0 is level 1.
    save.levelData = std::vector<LevelData>(7);
    (*save.levelData)[0].stars = 1;
    (*save.levelData)[0].carsPass = 5;
    save.player_upgrades = std::vector<std::string>{};
    save.player_cars = std::move(cars);
    // A failed ASSERT leaves only this helper: the test is marked as failed, but its body still
    // runs on.
    ASSERT_TRUE(SaveFile::Write((data.path() / "gamedata.gd").string(), save));
}

TEST(LevelOneHeadless, SameSeedSameEventsAndOnlyStartingCars) {
    test::TempDir a, b;
    WriteReturningPlayersSave(a, {"car_01", "car_03", "car_10"});
    WriteReturningPlayersSave(b, {"car_01", "car_03", "car_10"});
    const std::string ea = (a.path() / "events.jsonl").string(), eb = (b.path() / "events.jsonl").string();
    // Both runs share these options, so they differ only in their data directory and event file.
    const std::string common = " --start main:1 --run-for 120 --seed 42 --ads off";
    ASSERT_EQ(RunGame(common + " --data-dir " + a.str() + " --events " + ea), 0);
    ASSERT_EQ(RunGame(common + " --data-dir " + b.str() + " --events " + eb), 0);
    EXPECT_EQ(ReadAll(ea), ReadAll(eb)) << "a fixed seed repeats the whole game";

    std::vector<nlohmann::json> events = ReadEvents(ea);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front()["type"], "scene");
    EXPECT_EQ(events.front()["name"], "main");
    std::set<std::string> spawnedCars, removedCars, entries;
    // The events are walked in file order, so a removal is checked against the cars spawned up to
    // that point, not against the whole game.
    for (const auto& e : events) {
        if (e["type"] == "car_spawned") {
            std::string model = e["model"];
            EXPECT_TRUE(model == "car_01" || model == "car_03" || model == "car_10") << model;
            spawnedCars.insert(e["car"].get<std::string>());
            entries.insert(e["entry"].get<std::string>());
        }
        if (e["type"] == "car_removed") {
            removedCars.insert(e["car"].get<std::string>());
            EXPECT_TRUE(spawnedCars.count(e["car"].get<std::string>())) << "only spawned cars leave";
        }
    }
    // Two minutes at 3.5 to 6.5 s between cars, shrinking: a steady stream from every side.
    EXPECT_GE(spawnedCars.size(), 20u);
    // The set drops repeated names, so its size matches the number of spawn events only if no name
    // was used twice.
    EXPECT_EQ(spawnedCars.size(), std::count_if(events.begin(), events.end(),
                                                [](const auto& e) { return e["type"] == "car_spawned"; }))
        << "every car has its own name";
    EXPECT_GE(entries.size(), 3u);
    // Half is enough because cars spawned late are still on the road when the run ends; with 25
    // spawned, integer division asks for 12.
    EXPECT_GE(removedCars.size(), spawnedCars.size() / 2) << "cars drive out of the map and are removed";
}

TEST(LevelOneHeadless, BoughtCarsJoinTheTrafficAndOthersNever) {
    test::TempDir data;
    WriteReturningPlayersSave(data, {"car_09", "car_12"});
    const std::string events = (data.path() / "events.jsonl").string();
    ASSERT_EQ(RunGame("--start main:1 --run-for 60 --seed 5 --data-dir " + data.str() + " --events " + events), 0);
    std::set<std::string> models;
    for (const auto& e : ReadEvents(events))
        if (e["type"] == "car_spawned") models.insert(e["model"].get<std::string>());
    // Equality works both ways: a model outside the garage fails, and so does an owned model that
    // never appeared within the minute.
    EXPECT_EQ(models, (std::set<std::string>{"car_09", "car_12"}));
}

// In the game's own process: find the first car on screen, tap it through the input layer
// as the script does, and watch it brake to a stand, then go again after a second tap.
TEST(LevelOneHeadless, TapsStopAndReleaseACar) {
    Log::SetEchoToStderr(false);
    test::TempDir data;
    WriteReturningPlayersSave(data, {"car_01", "car_03", "car_10"});
    ASSERT_TRUE(DataDirectory::Instance().Open(data.str()));
    Preferences::Instance().SetDirectory(data.str());
    RegisterAllComponents();
    Random::Seed(3);
    EventLog::StartCapture();
    EngineOptions engineOptions;
    engineOptions.audio = false;
    engineOptions.render = false;
    Engine engine(engineOptions);
    Options options;
    options.startScene = "main";
    options.startLevel = 1;
    // A result that tests false means the scene started.
    ASSERT_FALSE(StartScene(engine, options));
    World& world = engine.world();

    // Picks the first car well inside the view but away from the centre. A car at (1, 3)
    // qualifies, while one at (0.5, 0.5) does not, as its sum of 1.0 is below 1.2. Returns null
    // while there is none.
    auto onScreen = [&]() -> CarController* {
        for (auto* car : world.FindObjectsOfType<CarController>()) {
            Vec3 p = car->gameObject().position();
            if (std::abs(p.x) < 2.2f && std::abs(p.y) < 4.0f && std::abs(p.x) + std::abs(p.y) > 1.2f) return car;
        }
        return nullptr;
    };
    CarController* car = nullptr;
    // Allows 1200 frames, 20 s at 60 frames a second, and ends at the first car found.
    for (int frame = 0; frame < 60 * 20 && !car; ++frame) {
        engine.Frame();
        car = onScreen();
    }
    ASSERT_NE(car, nullptr) << "a car comes into view within 20 s";
    // A tap toggles the car, so one that already stood would be released by the first tap and turn
    // the expectations below round.
    ASSERT_FALSE(car->isStopped);
    // Frames run between here and the last check, and the car may be removed in one of them. The
    // Ref can be tested for that, unlike the raw pointer, which is not used again.
    Ref<CarController> ref(car);
    // The screen point is worked out anew for each tap because the car moves. The tap is injected
    // before the frame that handles it, so its effect can be checked as soon as this returns.
    auto tapCar = [&] {
        Vec3 screen = Camera::Main()->WorldToScreenPoint(ref->gameObject().position());
        Input::InjectTap({screen.x, screen.y});
        engine.Frame();
    };
    tapCar();
    EXPECT_TRUE(ref->isStopped);
    for (int i = 0; i < 120; ++i) engine.Frame();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->Speed, 0.0f) << "two seconds after the tap it stands";
    // A copy of the resting position, kept to measure how far the car gets in the 60 frames after
    // its release.
    Vec3 standing = ref->gameObject().position();
    tapCar();
    EXPECT_FALSE(ref->isStopped);
    for (int i = 0; i < 60; ++i) engine.Frame();
    ASSERT_TRUE(ref);
    EXPECT_GT(Vec2::Distance(ref->gameObject().position().xy(), standing.xy()), 0.2f) << "and drives on";

    auto taps = EventLog::CapturedOfType("car_tapped");
    // Exactly two: a tap that was counted twice or that also hit another car would show here. The
    // indexing below relies on this size.
    ASSERT_EQ(taps.size(), 2u);
    EXPECT_EQ(taps[0]["car"], ref->gameObject().name());
    EXPECT_EQ(taps[0]["stopped"], true);
    EXPECT_EQ(taps[1]["stopped"], false);
}

}  // namespace
}  // namespace ct
