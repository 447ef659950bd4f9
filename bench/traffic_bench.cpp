// A level's traffic at full load: 100 cars driving their routes (CarDrive steering, the
// controller's speed and movement, the tap test), each with a dynamic body, a solid body box,
// a look-ahead sensor and a touch area, through the whole frame with physics. Goal on one
// core: under 0.5 ms per frame.
#include <benchmark/benchmark.h>

#include <string>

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

constexpr int kLanes = 10;
constexpr int kCarsPerLane = 10;

// Ten long roads side by side, each with a right turn near its far end.
Traffic* BuildMap(World& world) {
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
        world.CreateObject(m, waypoints)->SetPosition({x, 400, 0});
        world.CreateObject(e, waypoints)->SetPosition({x + 2, 402, 0});
        traffic->paths.push_back(s + "," + m + ",0,0");
        traffic->paths.push_back(m + "," + e + ",AUT,2");
        traffic->startPoints.push_back(s);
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

void BM_LevelWith100Cars(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    World world;
    PhysicsWorld physics(world);
    world.AddSystem(&physics);
    world.SetService<PhysicsWorld>(&physics);
    world.CreateObject("Main Camera")->AddComponent<Camera>();
    // The level's sound manager and the vibrator, as the game sets them up.
    GameObject* sounds = world.CreateObject("AudioManager");
    sounds->AddComponent<AudioSource>();
    sounds->AddComponent<AudioManager>();
    AndroidVibration::Initialise();

    Ref<Traffic> traffic(BuildMap(world));
    for (int lane = 0; lane < kLanes; ++lane) {
        for (int k = 0; k < kCarsPerLane; ++k) {
            GameObject* car = MakeCar(world, "car_01#" + std::to_string(lane * kCarsPerLane + k));
            auto* drive = car->GetComponent<CarDrive>();
            drive->traffic = traffic;
            drive->ConstructRandomPath("S" + std::to_string(lane));
            drive->StartRoutine(drive->drive());
            // Spread along the road, a car length and a half apart.
            car->SetPosition({lane * 1.0f, k * 0.8f, 0});
        }
    }
    for (int i = 0; i < 120; ++i) world.RunFrame(1.0 / 60);  // up to speed

    int64_t frames = 0;
    for (auto _ : state) {
        world.RunFrame(1.0 / 60);
        ++frames;
    }
    state.SetItemsProcessed(frames);
    state.SetLabel(std::to_string(kLanes * kCarsPerLane) + " cars, " + std::to_string(world.objectCount()) +
                   " objects");
}
BENCHMARK(BM_LevelWith100Cars)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ct

BENCHMARK_MAIN();
