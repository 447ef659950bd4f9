// Physics frame cost in a busy level: 200 cars driven by their transforms along lanes through
// 100 map areas, against a bare Box2D world holding the same bodies and sensors, stepped once
// per iteration. The counter "ratio" in the engine run is engine time / bare Box2D time.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kCars = 200;
constexpr int kAreas = 100;
constexpr int kLanes = 20;
constexpr float kLaneGap = 1.0f;
constexpr float kLaneLength = 20.0f;
constexpr float kStepPerFrame = 0.02f;  // a car's movement per frame

// Car i drives up lane i % kLanes, spaced along it; areas sit across the lanes.
ct::Vec2 CarStart(int i) { return {(i % kLanes) * kLaneGap, (i / kLanes) * (kLaneLength / (kCars / kLanes))}; }
ct::Vec2 AreaAt(int i) { return {(i % kLanes) * kLaneGap, (i / kLanes) * (kLaneLength / (kAreas / kLanes)) + 1.0f}; }
const ct::Vec2 kAreaSize{0.6f, 0.3f};
float Wrap(float y) { return y > kLaneLength ? y - kLaneLength : y; }

struct EngineScene {
    ct::World world;
    ct::PhysicsWorld physics{world};
    std::vector<ct::GameObject*> cars;
    int enters = 0;

    struct Counter : ct::Component {
        int* count = nullptr;
        void OnTriggerEnter(ct::Collider&) override { ++*count; }
    };

    EngineScene() {
        world.AddSystem(&physics);
        world.SetService<ct::PhysicsWorld>(&physics);
        for (int i = 0; i < kAreas; ++i) {
            ct::GameObject* a = world.CreateObject("area");
            a->SetLayer(static_cast<int>(ct::Layer::MapArea));
            a->SetPosition({AreaAt(i)});
            auto* box = a->AddComponent<ct::BoxCollider>();
            box->SetSize(kAreaSize);
            box->SetTrigger(true);
            a->AddComponent<Counter>()->count = &enters;
        }
        for (int i = 0; i < kCars; ++i) {
            ct::GameObject* car = world.CreateObject("car");
            car->SetPosition({CarStart(i)});
            car->AddComponent<ct::Rigidbody>()->freezeRotation = true;
            ct::GameObject* body = world.CreateObject("body", car);
            body->SetLayer(static_cast<int>(ct::Layer::Car));
            body->AddComponent<ct::BoxCollider>()->SetSize({0.25f, 0.5f});
            cars.push_back(car);
        }
        physics.StepOnce();
    }

    void Frame() {
        for (ct::GameObject* car : cars) {
            ct::Vec3 p = car->position();
            car->SetPosition({p.x, Wrap(p.y + kStepPerFrame), p.z});
        }
        physics.Physics(world, ct::PhysicsWorld::kFixedStep);
    }
};

struct BareScene {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> cars;

    BareScene() {
        for (int i = 0; i < kAreas; ++i) {
            b2BodyDef def;
            def.position.Set(AreaAt(i).x, AreaAt(i).y);
            b2Body* b = world.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(kAreaSize.x / 2, kAreaSize.y / 2);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.isSensor = true;
            b->CreateFixture(&fd);
        }
        for (int i = 0; i < kCars; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(CarStart(i).x, CarStart(i).y);
            def.fixedRotation = true;
            def.allowSleep = false;
            b2Body* b = world.CreateBody(&def);
            b2PolygonShape shape;
            shape.SetAsBox(0.125f, 0.25f);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.density = 1;
            b->CreateFixture(&fd);
            cars.push_back(b);
        }
        world.Step(1.0f / 60, 8, 3);
    }

    void Frame() {
        // The same transform drive, so Box2D's broad phase does the same work.
        for (b2Body* b : cars) {
            b2Vec2 p = b->GetPosition();
            b->SetTransform({p.x, Wrap(p.y + kStepPerFrame)}, b->GetAngle());
        }
        world.Step(1.0f / 60, 8, 3);
    }
};

template <class Scene>
double SecondsPerFrame(Scene& scene, int frames) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) scene.Frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void BM_PhysicsFrame_Engine(benchmark::State& state) {
    EngineScene scene;
    BareScene bare;
    for (auto _ : state) scene.Frame();
    // The same run also times the bare world, interleaved, for the ratio.
    double engine = 0, box2d = 0;
    for (int round = 0; round < 5; ++round) {
        engine += SecondsPerFrame(scene, 200);
        box2d += SecondsPerFrame(bare, 200);
    }
    state.counters["engine_us"] = engine / 5 * 1e6;
    state.counters["box2d_us"] = box2d / 5 * 1e6;
    state.counters["ratio"] = engine / box2d;
    state.counters["area_enters"] = scene.enters;
}
BENCHMARK(BM_PhysicsFrame_Engine)->Unit(benchmark::kMicrosecond);

void BM_PhysicsFrame_BareBox2D(benchmark::State& state) {
    BareScene bare;
    for (auto _ : state) bare.Frame();
}
BENCHMARK(BM_PhysicsFrame_BareBox2D)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
