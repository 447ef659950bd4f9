// A level's traffic at any load: N cars driving their routes (CarDrive steering, the
// controller's speed and movement, the tap test), each with a dynamic body, a solid body box,
// a look-ahead sensor and a touch area, through the whole frame with physics, beside A idle
// trigger areas of the map that no car reaches.
//
//   traffic_bench [--cars=10,100,1000,3000] [--areas=0,10000] [Google Benchmark flags]
//
// Each benchmark runs three times (--benchmark_repetitions=N to change it) and the summary
// takes the fastest run, the one the rest of a shared machine disturbed least.
// Measured for every car count: a level frame, and creating a car (the car, its route, and its
// first frame); and, for bench/run, the 100-car reference frame (BM_LevelWith100Cars) and what
// an idle area adds to a frame (BM_IdleAreas, counter us_per_area). After the runs it prints
// what each car adds to a frame and to its creation (the cost with N cars less the cost with
// none, over N) and the largest over the smallest of those; and what an idle area adds to a
// frame. Goals: each car's share flat within 1.2x from 10 to 3000 cars; an idle area at most
// 0.02 us a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/AndroidVibration.h"
#include "app/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"
#include "traffic/Traffic.h"

namespace ct {
namespace {

constexpr int kLanes = 30;
constexpr float kCarGap = 0.8f;  // a car length and a half
constexpr float kLaneLength = 5000;  // no car reaches the end while a benchmark runs

// Thirty long roads side by side, each with a right turn near its far end, and the map's idle
// trigger areas in a grid well away from them.
Traffic* BuildMap(World& world, int areas) {
    GameObject* maps = world.CreateObject("maps");
    GameObject* map = world.CreateObject("map", maps);
    map->SetActive(false);
    GameObject* waypoints = world.CreateObject("Waypoints", map);
    world.CreateObject("Edges", map);
    auto* traffic = map->AddComponent<Traffic>();
    for (int lane = 0; lane < kLanes; ++lane) {
        const std::string s = "S" + std::to_string(lane), m = "M" + std::to_string(lane), e = "E" + std::to_string(lane);
        const float x = lane * 1.0f;
        world.CreateObject(s, waypoints)->SetPosition({x, 0, 0});
        world.CreateObject(m, waypoints)->SetPosition({x, kLaneLength, 0});
        world.CreateObject(e, waypoints)->SetPosition({x + 2, kLaneLength + 2, 0});
        traffic->paths.push_back(s + "," + m + ",0,0");
        traffic->paths.push_back(m + "," + e + ",AUT,2");
        traffic->startPoints.push_back(s);
    }
    GameObject* holder = world.CreateObject("areas", map);
    for (int i = 0; i < areas; ++i) {
        GameObject* area = world.CreateObject("area", holder);
        area->SetLayer(static_cast<int>(Layer::MapArea));
        area->SetPosition({(i % 100) * 1.5f, -20.0f - (i / 100) * 1.5f, 0});
        auto* box = area->AddComponent<BoxCollider>();
        box->SetSize({0.6f, 0.3f});
        box->SetTrigger(true);
    }
    map->SetActive(true);
    return traffic;
}

GameObject* MakeCar(World& world, const std::string& name) {
    GameObject* car = world.CreateObject(name);
    car->SetTag("Car");
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetFreezeRotation(true);
    GameObject* body = world.CreateObject("body", car);
    body->SetLayer(static_cast<int>(Layer::Car));
    body->AddComponent<SpriteRenderer>();
    body->AddComponent<BoxCollider>()->SetSize({0.23f, 0.45f});
    GameObject* sensor = world.CreateObject("sensor", car);
    sensor->SetLayer(static_cast<int>(Layer::CarSensor));
    sensor->SetLocalPosition({0, 0.395f, 0});
    auto* look = sensor->AddComponent<BoxCollider>();
    look->SetSize({0.2f, 0.3f});
    look->SetTrigger(true);
    car->AddComponent<CarDrive>();
    auto* controller = car->AddComponent<CarController>();
    controller->isStopped = false;
    return car;
}

struct Level {
    World world;
    PhysicsWorld physics{world};
    Ref<Traffic> traffic;
    int carsMade = 0;

    Level(int cars, int areas) {
        Log::SetEchoToStderr(false);
        world.AddSystem(&physics);
        world.SetService<PhysicsWorld>(&physics);
        world.CreateObject("Main Camera")->AddComponent<Camera>();
        // The level's sound manager and the vibrator, as the game sets them up.
        GameObject* sounds = world.CreateObject("AudioManager");
        sounds->AddComponent<AudioSource>();
        sounds->AddComponent<AudioManager>();
        AndroidVibration::Initialise();
        traffic = Ref<Traffic>(BuildMap(world, areas));
        for (int i = 0; i < cars; ++i) {
            const int lane = i % kLanes;
            GameObject* car = AddCar(lane);
            car->SetPosition({lane * 1.0f, static_cast<float>(i / kLanes) * kCarGap, 0});
        }
        for (int i = 0; i < 120; ++i) world.RunFrame(1.0 / 60);  // up to speed
    }

    GameObject* AddCar(int lane) {
        GameObject* car = MakeCar(world, "car_01#" + std::to_string(++carsMade));
        auto* drive = car->GetComponent<CarDrive>();
        drive->traffic = traffic;
        drive->ConstructRandomPath("S" + std::to_string(lane));
        drive->StartRoutine(drive->drive());
        return car;
    }
};

void BM_LevelFrame(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0)), areas = static_cast<int>(state.range(1));
    Level level(cars, areas);
    for (auto _ : state) level.world.RunFrame(1.0 / 60);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::to_string(cars) + " cars, " + std::to_string(areas) + " areas, " +
                   std::to_string(level.world.objectCount()) + " objects");
}

// The reference frame of earlier runs: 100 cars, no areas.
void BM_LevelWith100Cars(benchmark::State& state) {
    Level level(100, 0);
    for (auto _ : state) level.world.RunFrame(1.0 / 60);
    state.SetItemsProcessed(state.iterations());
}

// What idle areas add to a frame, each (counter us_per_area): frames of an empty level and of
// one with the areas, timed in turns so that both see the same machine.
void BM_IdleAreas(benchmark::State& state) {
    const int areas = static_cast<int>(state.range(0));
    Level empty(0, 0), full(0, areas);
    using Clock = std::chrono::steady_clock;
    double emptyTime = 0, fullTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        empty.world.RunFrame(1.0 / 60);
        const auto t1 = Clock::now();
        full.world.RunFrame(1.0 / 60);
        const auto t2 = Clock::now();
        emptyTime += std::chrono::duration<double, std::micro>(t1 - t0).count();
        fullTime += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["us_per_area"] = std::max(0.0, (fullTime - emptyTime) / frames / areas);
}

// One iteration: a batch of cars made on free ground (each car, its route and the start of
// its components in the next frame), timed without the rest of that frame; the batch goes
// again before the next iteration, untimed.
constexpr int kBatch = 50;

void BM_CreateCars(benchmark::State& state) {
    const int cars = static_cast<int>(state.range(0));
    Level level(cars, 0);
    level.world.SetMeasurePhases(true);
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::vector<GameObject*> batch;
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            GameObject* car = level.AddCar(i % kLanes);
            car->SetPosition({(i % kLanes) * 1.0f, -400.0f - static_cast<float>(i / kLanes) * kCarGap, 0});
            batch.push_back(car);
        }
        const double made = std::chrono::duration<double>(Clock::now() - t0).count();
        level.world.RunFrame(1.0 / 60);
        const double started = level.world.lastPhaseTimes().starts / 1000.0;
        state.SetIterationTime((made + started) / kBatch);
        for (GameObject* car : batch) level.world.Destroy(car);
        level.world.RunFrame(1.0 / 60);
    }
    state.SetLabel(std::to_string(cars) + " cars");
}

std::vector<int> ParseList(const std::string& text) {
    std::vector<int> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) values.push_back(std::stoi(item));
    return values;
}

// Remembers each benchmark's time per iteration (microseconds): the least of its repetitions,
// the one least disturbed by the rest of a shared machine.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) continue;
            auto [it, added] = micros.emplace(run.benchmark_name(), run.GetAdjustedRealTime());
            if (!added) it->second = std::min(it->second, run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The first benchmark whose name is `name` or starts with `name` and a slash.
    double At(const std::string& name) const {
        for (const auto& [key, us] : micros)
            if (key == name || key.rfind(name + "/", 0) == 0) return us;
        return 0;
    }
    std::map<std::string, double> micros;
};

std::string FrameName(int cars, int areas) {
    return "BM_LevelFrame/" + std::to_string(cars) + "/" + std::to_string(areas);
}
std::string CreateName(int cars) { return "BM_CreateCars/" + std::to_string(cars); }

void PrintShares(const char* what, const std::vector<std::pair<int, double>>& shares) {
    if (shares.empty()) return;
    double low = shares.front().second, high = low;
    std::printf("%s:", what);
    for (auto [n, us] : shares) {
        std::printf("  %d: %.3f us", n, us);
        low = std::min(low, us);
        high = std::max(high, us);
    }
    std::printf("   largest / smallest %.2f\n", low > 0 ? high / low : 0.0);
}

}  // namespace
}  // namespace ct

int main(int argc, char** argv) {
    using namespace ct;
    std::vector<int> cars = {10, 100, 1000, 3000}, areas = {0, 10000};
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--cars=", 0) == 0)
            cars = ParseList(arg.substr(7));
        else if (arg.rfind("--areas=", 0) == 0)
            areas = ParseList(arg.substr(8));
        else
            rest.push_back(argv[i]);
    }
    if (std::find(areas.begin(), areas.end(), 0) == areas.end()) areas.insert(areas.begin(), 0);
    // Three runs each unless told otherwise: the summary takes the least disturbed one.
    static char repetitions[] = "--benchmark_repetitions=3";
    if (std::none_of(rest.begin(), rest.end(), [](const char* a) { return std::string(a).rfind("--benchmark_repetitions", 0) == 0; }))
        rest.push_back(repetitions);
    const int baseCars = cars.empty() ? 0 : cars.front();
    auto frame = [](int n, int a) {
        benchmark::RegisterBenchmark("BM_LevelFrame", BM_LevelFrame)->Args({n, a})->Unit(benchmark::kMicrosecond);
    };
    frame(0, 0);
    for (int n : cars) frame(n, 0);
    for (int a : areas)
        if (a > 0) {
            frame(0, a);
            frame(baseCars, a);
        }
    benchmark::RegisterBenchmark("BM_LevelWith100Cars", BM_LevelWith100Cars)->Unit(benchmark::kMicrosecond);
    for (int a : areas)
        if (a > 0) benchmark::RegisterBenchmark("BM_IdleAreas", BM_IdleAreas)->Arg(a)->Unit(benchmark::kMicrosecond);
    for (int n : cars)
        benchmark::RegisterBenchmark("BM_CreateCars", BM_CreateCars)
            ->Arg(n)
            ->UseManualTime()
            ->Iterations(std::max(20, 40000 / (n + 100)))
            ->Unit(benchmark::kMicrosecond);

    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    const double empty = collector.At(FrameName(0, 0));
    std::vector<std::pair<int, double>> frameShares, createShares;
    for (int n : cars) {
        if (n <= 0) continue;
        const double frame = collector.At(FrameName(n, 0));
        if (frame > 0) frameShares.push_back({n, (frame - empty) / n});
        const double create = collector.At(CreateName(n));
        if (create > 0) createShares.push_back({n, create});
    }
    std::printf("\n");
    PrintShares("each car's share of a level frame", frameShares);
    PrintShares("creating one car", createShares);
    for (int a : areas) {
        if (a <= 0) continue;
        const double withAreas = collector.At(FrameName(0, a));
        if (withAreas > 0) std::printf("an idle area, of %d: %.4f us a frame (goal 0.02)\n", a, (withAreas - empty) / a);
        const double busy = collector.At(FrameName(baseCars, a)), busyNone = collector.At(FrameName(baseCars, 0));
        if (busy > 0 && busyNone > 0)
            std::printf("  with %d cars driving: %.4f us a frame\n", baseCars, (busy - busyNone) / a);
    }
    benchmark::Shutdown();
    return 0;
}
