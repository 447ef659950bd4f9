// Levels as they are played, at scale. The level scene "main" with its shipped maps (lights,
// stop areas, priority markers, speed zones, crossings, people, trains) and N cars of every
// shipped model (assets/NewCars: their own speeds, sensors and colliders) kept on the map.
// Cars enter through the spawner's entries and drive the map's routes at game speed; a
// scripted player taps cars to stop them and taps them again to let them go, through the real
// input path, so that cars turn, brake for the car in front, break rules and now and then
// crash. One map holds about a dozen cars: for more, copies of the map lie side by side, each
// with its own network, lights and people.
//
//   level_bench [--cars=N] [--map=M] [--seed=S] [--frames=F] [benchmark flags]
//
// Without --cars/--map/--seed it runs the standard set: maps 1 and 7 at 10 to 3000 cars (the
// same map in every copy, so a copy carries the same load at every size), every map in turn
// (map 0) at 100 cars, and each level's own map at 100 cars. Map 0 gives copy k the map of
// level k mod K + 1, so every kind of rule is on the ground from 8 copies (80 cars) up.
//
// The player owns every car model and the upgrades "revival" (a crash removes the cars in it
// and play goes on) and "auto_brake_3" (three cars in ten brake for the car in front). The
// script gives the revival back after every crash and lifts the penalty limit, so the level
// never ends: the benchmark measures traffic, not the loss sequence. Taps land through the
// camera; it looks away from every map so that no press meets the HUD.
//
// Counters (totals over the measured frames: a minute of game time, three below 100 cars, ten
// seconds above 1000; --frames=F sets it):
//   turns            paths with a turn that cars finished driving
//   sensor_stops     times a car began braking for what its sensor saw
//   rule_triggers    violations the rules charged (red light, stop, priority, crossing, time;
//                    not the repeats the 5-second guard drops)
//   taps             cars toggled by a press
//   accidents        crashes (each takes the cars in it off the map)
//   cars_passed_per_min  cars counted out through a finish area, per minute of game time
//   cars             mean number of cars on the maps
//   us_per_frame, us_per_car   a frame's cost, and that cost over the cars on the maps
//   us_per_spawn     sending one car: the script's search for a copy with a free entry, then
//                    creating it (inside the frame cost)
//   us_per_create    creating one car alone (the spawner's template, route and wake-up), what
//                    the game pays for a car; the search above walks every copy, which the game,
//                    with one map, never does
//   max_frame_ms     the longest measured frame
//   start_ms         the longest of the level's first five frames (the map switched on and
//                    started); in-process, so what an earlier benchmark made (templates,
//                    sounds, songs) is reused: the whole-level bench times a cold start
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "app/AndroidVibration.h"
#include "app/GameComponents.h"
#include "app/Program.h"
#include "game/GameManager.h"
#include "level/IngameInterface.h"
#include "platform/core/EventLog.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Template.h"
#include "platform/services/AdService.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/Preferences.h"
#include "support/BenchGame.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"
#include "traffic/SpawnCars.h"
#include "traffic/Traffic.h"

namespace ct {
namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr int kCarsPerCopy = 10;         // what one map carries with room to spare
// A minute of game time; three below 100 cars, where frames are short and cars few (the base of
// the per-car ratios needs enough spawns); ten seconds above 1000 cars, where frames cost most.
int StandardFrames(int cars) { return cars < 100 ? 10800 : cars > 1000 ? 600 : 3600; }
constexpr double kFillUpSeconds = 60;    // game time allowed to bring the cars on
constexpr double kSettleSeconds = 5;     // then this long before measuring
constexpr float kCopyMargin = 3.0f;      // world units of grass around each copy
// A player has one finger: a press and its release take two frames, so 15 stops a second is
// the most there can be. Every copy gets the same share at every scale, 12 a second at 300
// copies (3000 cars), so that a copy carries the same taps whether it is alone or not.
constexpr double kStopsPerCopyPerSecond = 0.04;
constexpr double kMostStopsPerSecond = 12;
const std::vector<std::string> kUpgrades = {"revival", "auto_brake_3"};

struct Box {
    Vec2 min{1e30f, 1e30f}, max{-1e30f, -1e30f};
    void Add(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    bool Holds(Vec2 p, float margin) const {
        return p.x >= min.x - margin && p.x <= max.x + margin && p.y >= min.y - margin && p.y <= max.y + margin;
    }
};

void AddTree(const GameObject& object, Box& box) {
    box.Add(object.position().xy());
    for (const GameObject* child : object.children()) AddTree(*child, box);
}

struct Copy {
    Ref<GameObject> map;
    Ref<SpawnCars> spawner;
    Box bounds;
    // Whose revival state judges the crashes of this copy's cars: the game's manager for the
    // first copy, a manager of its own for each other one. The game ignores crashes for half
    // a second after the revival took one away (the pile-up of that crash); with one manager
    // for all copies, a crash on one map would blind every other map, and at 300 copies nearly
    // every crash would stay on the ground as a wreck.
    Ref<GameManager> gate;
};

// Hands a car of a copy its copy's manager, in its first frame after the car's own start and
// before its first physics step.
class CopyCrashGate : public Component {
public:
    Ref<GameManager> gate;
    void Start() override {
        if (auto* controller = gameObject().GetComponent<CarController>()) controller->SetGameManager(gate.get());
    }
};

struct TrackedCar {
    Ref<CarController> controller;
    Ref<CarDrive> drive;
    int copy = 0;
    int stage = 0;        // paths of the route already counted
    bool braking = false; // the sensor's brake was on at the last look
};

struct Release {
    double time;
    Ref<CarController> car;
    bool operator>(const Release& o) const { return time > o.time; }
};

// What the level carried over the measured frames.
struct Load {
    int64_t turns = 0, sensorStops = 0, ruleTriggers = 0, taps = 0, accidents = 0, passed = 0, strays = 0;
    std::map<std::string, int64_t> rules;
};

class LevelRun {
public:
    LevelRun(int cars, int map, uint32_t seed) : target_(cars), rng_(seed), data_("crosstown-level-bench-") {
        const std::vector<std::string> maps = bench::LevelMapTemplates();
        if (maps.empty() || map < 0 || map > static_cast<int>(maps.size())) {
            error_ = "no map " + std::to_string(map) + " (the level scene has " + std::to_string(maps.size()) + ")";
            return;
        }
        DataDirectory::Instance().Open(data_.str());
        Log::OpenFile(DataDirectory::Instance().Path("log.txt"));
        Preferences::Instance().SetDirectory(data_.str());
        Preferences::Instance().Load();
        if (!bench::WriteVeteranSave(data_.str(), static_cast<int>(maps.size()), kUpgrades)) {
            error_ = "cannot write the save";
            return;
        }
        Random::Seed(seed);
        Input::Reset();
        EventLog::StartCapture();

        EngineOptions options;
        options.render = false;
        options.audio = false;
        engine_ = std::make_unique<Engine>(options);
        Options start;
        start.startScene = "main";
        start.startLevel = map == 0 ? 1 : map;
        if (auto problem = StartScene(*engine_, start)) {
            error_ = *problem;
            return;
        }
        // The level's first frames: the scene activates, the game manager switches the map on,
        // everything on it starts.
        for (int i = 0; i < 5; ++i) {
            const auto t0 = Clock::now();
            engine_->Frame();
            startSeconds_ = std::max(startSeconds_, Seconds(Clock::now() - t0));
        }
        World& world = engine_->world();
        if (GameObject* manager = world.Find(GameManager::kObjectName)) gm_ = Ref<GameManager>(manager->GetComponent<GameManager>());
        if (GameObject* canvas = world.Find("Canvas")) hud_ = Ref<IngameInterface>(canvas->GetComponent<IngameInterface>());
        if (!gm_ || !gm_->MapObject) {
            error_ = "the level did not start";
            return;
        }
        if (Camera* camera = Camera::Main()) camera->gameObject().SetPosition({-1.0e4f, -1.0e4f, -10});

        LayCopies(map, maps);
        for (CarController* car : world.FindObjectsOfType<CarController>()) Track(car->gameObject(), 0);
    }

    ~LevelRun() {
        engine_.reset();
        EventLog::Close();
        Log::CloseFile();
    }

    const std::string& error() const { return error_; }
    int copies() const { return static_cast<int>(copies_.size()); }
    int carsOnMap() const { return static_cast<int>(cars_.size()); }
    double startSeconds() const { return startSeconds_; }
    size_t objects() const { return engine_->world().objectCount(); }
    const Load& load() const { return load_; }
    double spawnSeconds() const { return spawnSeconds_; }
    double createSeconds() const { return createSeconds_; }
    int64_t spawns() const { return spawns_; }
    std::string mapNames() const {
        std::map<std::string, int> count;
        for (const Copy& c : copies_)
            if (c.map) ++count[c.map->name()];
        std::string out;
        for (const auto& [name, n] : count) out += (out.empty() ? "" : " ") + name + (n > 1 ? "x" + std::to_string(n) : "");
        return out;
    }

    // Forget what happened so far (the fill-up); count from here.
    void StartCounting() {
        load_ = Load{};
        spawnSeconds_ = 0;
        createSeconds_ = 0;
        spawns_ = 0;
    }

    // One frame: the player's taps, then (measured) the spawns and the frame, then the count.
    // Returns the measured seconds.
    double Frame() {
        Play();
        const auto t0 = Clock::now();
        Spawn();
        const auto t1 = Clock::now();
        engine_->Frame();
        const auto t2 = Clock::now();
        spawnSeconds_ += Seconds(t1 - t0);
        Count();
        return Seconds(t2 - t0);
    }

    double gameTime() { return engine_->world().time().time(); }

private:
    void LayCopies(int map, const std::vector<std::string>& templates) {
        GameObject* first = gm_->MapObject.get();
        GameObject* maps = first->parent();
        const int count = std::max(1, (target_ + kCarsPerCopy - 1) / kCarsPerCopy);
        const int levels = static_cast<int>(templates.size());
        copies_.push_back({gm_->MapObject, Ref<SpawnCars>(first->GetComponent<SpawnCars>()), {}, gm_});
        for (int k = 1; k < count; ++k) {
            const int level = map == 0 ? k % levels : map - 1;
            GameObject* copy = Instantiate(Template::Load(templates[static_cast<size_t>(level)]), maps);
            copy->SetActive(true);
            // It woke beside the active map and found that map's network by name: give it its own.
            if (auto* traffic = copy->GetComponent<Traffic>())
                traffic->BuildNetworkFrom(copy->FindChild("Waypoints"), copy->FindChild("Edges"));
            copies_.push_back({Ref<GameObject>(copy), Ref<SpawnCars>(copy->GetComponent<SpawnCars>()), {},
                               Ref<GameManager>(MakeGate(*copy, level, k))});
        }
        // A grid of cells as large as the largest map, the first map where the game put it.
        Vec2 cell{0, 0};
        for (Copy& c : copies_) {
            AddTree(*c.map, c.bounds);
            cell = {std::max(cell.x, c.bounds.max.x - c.bounds.min.x), std::max(cell.y, c.bounds.max.y - c.bounds.min.y)};
        }
        cell = cell + Vec2{2 * kCopyMargin, 2 * kCopyMargin};
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int k = 0; k < count; ++k) {
            Copy& c = copies_[static_cast<size_t>(k)];
            const Vec2 offset{float(k % columns) * cell.x, float(k / columns) * cell.y};
            c.map->SetPosition({offset.x, offset.y, c.map->position().z});
            c.bounds.min = c.bounds.min + offset;
            c.bounds.max = c.bounds.max + offset;
            // The script sends the cars, through the spawner's own entries and step.
            if (c.spawner) c.spawner->canSpawnCars = false;
        }
    }

    // A manager for copy k's crashes, with the game manager's player and tables. Its object is
    // not "GameManager", so the scene's look-ups keep finding the game's own; it stays disabled
    // (no frame step: the scene is already the level's), but its routines run, so the half
    // second after a revival closes as it does in the game.
    GameManager* MakeGate(GameObject& copy, int level, int k) {
        const GameManager& gm = *gm_;
        GameObject* holder = engine_->world().CreateObject("crash gate " + std::to_string(k), nullptr);
        auto* gate = holder->AddComponent<GameManager>();
        gate->SetEnabled(false);
        gate->currentScene = gate->actualScene = gm.actualScene;
        gate->MapObject = Ref<GameObject>(&copy);
        gate->CurrentSelectedMap = level;
        gate->player_upgrades = gm.player_upgrades;
        gate->player_cars = gm.player_cars;
        gate->maxCarTime = gm.maxCarTime;
        gate->RevivalHeart = gm.RevivalHeart;
        gate->bonus_money_prefab = gm.bonus_money_prefab;
        gate->isRevivalUpgradeEnabled = gm.isRevivalUpgradeEnabled;
        return gate;
    }

    void Track(GameObject& car, int copy) {
        auto* controller = car.GetComponent<CarController>();
        auto* drive = car.GetComponent<CarDrive>();
        if (controller && drive) cars_.push_back({Ref<CarController>(controller), Ref<CarDrive>(drive), copy});
    }

    // Keeps the cars at the target: from every copy whose spawner has an entry free, in turn.
    void Spawn() {
        int wanted = target_ - static_cast<int>(cars_.size());
        const int n = copies();
        bool sent = true;
        while (wanted > 0 && sent) {
            sent = false;
            for (int i = 0; i < n && wanted > 0; ++i) {
                const int k = (cursor_ + i) % n;
                SpawnCars* spawner = copies_[static_cast<size_t>(k)].spawner.get();
                if (!spawner || spawner->cars.empty() || spawner->TimeUntilEmpty() > 0) continue;
                const auto c0 = Clock::now();
                GameObject* car = spawner->SpawnOne(spawner->getAvailableSpawningPoint());
                createSeconds_ += Seconds(Clock::now() - c0);
                if (car) {
                    if (k > 0) car->AddComponent<CopyCrashGate>()->gate = copies_[static_cast<size_t>(k)].gate;
                    Track(*car, k);
                }
                ++spawns_;
                --wanted;
                sent = true;
            }
            cursor_ = (cursor_ + 1) % n;
        }
    }

    void TapAt(const CarController& car) {
        if (Camera* camera = Camera::Main()) Input::InjectTap(camera->WorldToScreenPoint(car.gameObject().position()).xy());
        lastTapFrame_ = frame_;
    }

    // The player: the revival back after every crash, no penalty limit, and taps.
    void Play() {
        ++frame_;
        for (Copy& c : copies_)
            if (GameManager* gm = c.gate.get())
                if (!gm->isRevivalUpgradeEnabled && !gm->isRevivalUpgradeInTransition) gm->isRevivalUpgradeEnabled = true;
        if (IngameInterface* hud = hud_.get()) hud->MaxPenaltyPoints = INT_MAX;

        stopCredit_ += std::min(kMostStopsPerSecond, kStopsPerCopyPerSecond * copies()) / 60.0;
        if (frame_ - lastTapFrame_ < 2) return;  // a press and its release take two frames
        const double now = gameTime();
        while (!releases_.empty() && releases_.top().time <= now) {
            Ref<CarController> car = releases_.top().car;
            releases_.pop();
            if (car && car->isStopped && !car->isAccident) {
                TapAt(*car);
                return;
            }
        }
        if (stopCredit_ < 1 || cars_.empty()) return;
        std::uniform_int_distribution<size_t> pick(0, cars_.size() - 1);
        for (int attempt = 0; attempt < 8; ++attempt) {
            CarController* car = cars_[pick(rng_)].controller.get();
            if (!car || car->isStopped || car->isAccident || car->Speed < 0.5f * car->optimalSpeed) continue;
            TapAt(*car);
            std::uniform_real_distribution<double> hold(1.5, 3.0);
            releases_.push({now + hold(rng_), Ref<CarController>(car)});
            stopCredit_ -= 1;
            return;
        }
    }

    void Count() {
        for (const Json& e : EventLog::Captured()) {
            const std::string type = e.value("type", "");
            if (type == "car_tapped") {
                ++load_.taps;
            } else if (type == "penalty") {
                // A repeat within the guard, or a charge after the end, is no new violation.
                const std::string code = e.value("code", ""), reason = e.value("reason", "");
                if (code == "accident" || reason == "repeat" || reason == "level_over") continue;
                ++load_.ruleTriggers;
                ++load_.rules[code];
            } else if (type == "accident" || type == "revival") {
                ++load_.accidents;
            } else if (type == "car_passed") {
                ++load_.passed;
            }
        }
        EventLog::StartCapture();

        const bool lookForStrays = frame_ % 30 == 0;
        size_t kept = 0;
        for (TrackedCar& t : cars_) {
            CarController* controller = t.controller.get();
            CarDrive* drive = t.drive.get();
            if (!controller || !drive || controller->gameObject().IsBeingRemoved()) continue;
            for (; t.stage < drive->pathStage && t.stage < static_cast<int>(drive->thisPath.size()); ++t.stage)
                if (drive->thisPath[static_cast<size_t>(t.stage)]->direction != 0) ++load_.turns;
            if (controller->isAutoStopped && !t.braking) ++load_.sensorStops;
            t.braking = controller->isAutoStopped;
            // A car shoved off its line by a crash keeps its heading and may miss every
            // removal area: once it has left its map it is taken away.
            if (lookForStrays &&
                !copies_[static_cast<size_t>(t.copy)].bounds.Holds(controller->gameObject().position().xy(), kCopyMargin)) {
                engine_->world().Destroy(&controller->gameObject());
                ++load_.strays;
                continue;
            }
            cars_[kept++] = t;
        }
        cars_.resize(kept);
    }

    int target_;
    std::mt19937 rng_;
    bench::ScratchDir data_;
    std::string error_;
    std::unique_ptr<Engine> engine_;
    Ref<GameManager> gm_;
    Ref<IngameInterface> hud_;
    std::vector<Copy> copies_;
    std::vector<TrackedCar> cars_;
    std::priority_queue<Release, std::vector<Release>, std::greater<>> releases_;
    int cursor_ = 0;
    int64_t frame_ = 0, lastTapFrame_ = -10;
    double stopCredit_ = 0;
    double startSeconds_ = 0;
    double spawnSeconds_ = 0;
    double createSeconds_ = 0;
    int64_t spawns_ = 0;
    Load load_;
};

void BM_Level(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    const int map = static_cast<int>(state.range(1));
    const auto seed = static_cast<uint32_t>(state.range(2));
    LevelRun run(cars, map, seed);
    if (!run.error().empty()) {
        state.SkipWithError(run.error().c_str());
        return;
    }
    // Bring the cars on, then let the traffic settle.
    const double fillUntil = run.gameTime() + kFillUpSeconds;
    while (run.carsOnMap() < cars && run.gameTime() < fillUntil) run.Frame();
    const double settleUntil = run.gameTime() + kSettleSeconds;
    while (run.gameTime() < settleUntil) run.Frame();
    run.StartCounting();

    double total = 0, longest = 0;
    int64_t frames = 0, carFrames = 0;
    for (auto _ : state) {
        const double seconds = run.Frame();
        state.SetIterationTime(seconds);
        total += seconds;
        longest = std::max(longest, seconds);
        carFrames += run.carsOnMap();
        ++frames;
    }
    const Load& load = run.load();
    const double meanCars = double(carFrames) / double(frames);
    const double minutes = double(frames) / 60.0 / 60.0;
    state.counters["cars"] = meanCars;
    state.counters["turns"] = double(load.turns);
    state.counters["sensor_stops"] = double(load.sensorStops);
    state.counters["rule_triggers"] = double(load.ruleTriggers);
    state.counters["taps"] = double(load.taps);
    state.counters["accidents"] = double(load.accidents);
    state.counters["cars_passed_per_min"] = double(load.passed) / minutes;
    state.counters["us_per_frame"] = total / double(frames) * 1e6;
    state.counters["us_per_car"] = total / double(std::max<int64_t>(1, carFrames)) * 1e6;
    state.counters["us_per_spawn"] = run.spawns() ? run.spawnSeconds() / double(run.spawns()) * 1e6 : 0;
    state.counters["us_per_create"] = run.spawns() ? run.createSeconds() / double(run.spawns()) * 1e6 : 0;
    state.counters["max_frame_ms"] = longest * 1e3;
    state.counters["start_ms"] = run.startSeconds() * 1e3;
    state.counters["copies"] = run.copies();
    state.counters["strays"] = double(load.strays);
    std::string rules;
    for (const auto& [code, n] : load.rules) rules += " " + code + " " + std::to_string(n);
    state.SetLabel(run.mapNames() + ";" + rules + "; " + std::to_string(run.objects()) + " objects");
}

struct Flags {
    int cars = -1, map = -1, seed = -1, frames = -1;  // -1: not given
};

// Takes our own flags out of argv (the rest are Google Benchmark's).
Flags TakeFlags(int& argc, char** argv) {
    Flags flags;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name, int& into) {
            const std::string prefix = std::string("--") + name + "=";
            if (a.rfind(prefix, 0) != 0) return false;
            into = std::atoi(a.c_str() + prefix.size());
            return true;
        };
        if (value("cars", flags.cars) || value("map", flags.map) || value("seed", flags.seed) ||
            value("frames", flags.frames))
            continue;
        argv[out++] = argv[i];
    }
    argc = out;
    return flags;
}

void Add(int cars, int map, int seed, int frames) {
    benchmark::RegisterBenchmark("BM_Level", BM_Level)
        ->Args({cars, map, seed})
        ->ArgNames({"cars", "map", "seed"})
        ->Iterations(frames > 0 ? frames : StandardFrames(cars))
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace ct

int main(int argc, char** argv) {
    // The level asks for network time (the revive rationing): a port on this machine that
    // refuses at once, so no frame waits for a server.
    setenv("CROSSTOWN_NTP_HOST", "127.0.0.1", 1);
    const ct::Flags flags = ct::TakeFlags(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ct::Log::SetEchoToStderr(false);
    ct::RegisterAllComponents();
    ct::AndroidVibration::Initialise();
    ct::AdService::Instance().SetMode(ct::AdMode::Off);

    if (flags.cars >= 0 || flags.map >= 0 || flags.seed >= 0) {
        ct::Add(flags.cars >= 0 ? flags.cars : 100, flags.map >= 0 ? flags.map : 0, flags.seed >= 0 ? flags.seed : 1,
                flags.frames);
    } else {
        // Scaling compares like with like: copies of one map at every size. Map 1 is the plainest
        // (cars, entries and exits), map 7 one of the busiest (lights and people).
        for (int map : {1, 7})
            for (int cars : {10, 100, 1000, 3000}) ct::Add(cars, map, 1, flags.frames);
        ct::Add(100, 0, 1, flags.frames);
        const int levels = static_cast<int>(ct::bench::LevelMapTemplates().size());
        for (int map = 1; map <= levels; ++map) ct::Add(100, map, 1, flags.frames);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
