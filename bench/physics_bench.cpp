// Physics frame cost in a busy level: cars driven by their transforms along lanes through 100
// map areas (200 cars; 200 cars and 9,900 more areas standing idle beside the lanes; 3000
// cars), against a bare Box2D world
// holding the same bodies and sensors (the areas as fixtures of one static body, as the engine
// keeps them), stepped once per iteration. The counter "ratio" in the engine run is engine
// time / bare Box2D time; goal: at most 1.2.
//
// BM_BareBox2DCopies is Box2D alone as the level bench grows a level: copies of one small map,
// side by side, each with its cars (see there).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kLanes = 20;
constexpr float kLaneGap = 1.0f;
constexpr float kStepPerFrame = 0.02f;  // a car's movement per frame

// Car i drives up lane i % kLanes, a car every 2 units, over lanes as long as the cars need;
// the first 100 areas sit across the lanes, any more stand idle in a grid beside them.
constexpr int kAreasOnLanes = 100;
struct Layout {
    int cars, areas;
    float length() const { return std::max(20.0f, 2.0f * static_cast<float>(cars / kLanes + 1)); }
    ct::Vec2 CarStart(int i) const { return {(i % kLanes) * kLaneGap, static_cast<float>(i / kLanes) * 2.0f}; }
    ct::Vec2 AreaAt(int i) const {
        if (i >= kAreasOnLanes) {
            const int k = i - kAreasOnLanes;
            return {-10.0f - static_cast<float>(k % 100) * 1.5f, static_cast<float>(k / 100) * 1.5f};
        }
        constexpr int rows = kAreasOnLanes / kLanes;
        return {(i % kLanes) * kLaneGap, static_cast<float>(i / kLanes) * (length() / rows) + 1.0f};
    }
    float Wrap(float y) const { return y > length() ? y - length() : y; }
};
const ct::Vec2 kAreaSize{0.6f, 0.3f};

struct EngineScene {
    Layout layout;
    ct::World world;
    ct::PhysicsWorld physics{world};
    std::vector<ct::GameObject*> cars;
    int enters = 0;

    struct Counter : ct::Component {
        int* count = nullptr;
        void OnTriggerEnter(ct::Collider&) override { ++*count; }
    };

    explicit EngineScene(Layout l) : layout(l) {
        world.AddSystem(&physics);
        world.SetService<ct::PhysicsWorld>(&physics);
        for (int i = 0; i < layout.areas; ++i) {
            ct::GameObject* a = world.CreateObject("area");
            a->SetLayer(static_cast<int>(ct::Layer::MapArea));
            a->SetPosition({layout.AreaAt(i)});
            auto* box = a->AddComponent<ct::BoxCollider>();
            box->SetSize(kAreaSize);
            box->SetTrigger(true);
            a->AddComponent<Counter>()->count = &enters;
        }
        for (int i = 0; i < layout.cars; ++i) {
            ct::GameObject* car = world.CreateObject("car");
            car->SetPosition({layout.CarStart(i)});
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
            car->SetPosition({p.x, layout.Wrap(p.y + kStepPerFrame), p.z});
        }
        physics.Physics(world, ct::PhysicsWorld::kFixedStep);
    }
};

// A car in a bare world: a dynamic body that never turns or sleeps, with a solid box.
b2Body* MakeBareCar(b2World& world, b2Vec2 at) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.fixedRotation = true;
    def.allowSleep = false;
    b2Body* b = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.125f, 0.25f);
    b2FixtureDef solid;
    solid.shape = &box;
    solid.density = 1;
    b->CreateFixture(&solid);
    return b;
}

struct BareScene {
    Layout layout;
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> cars;

    explicit BareScene(Layout l) : layout(l) {
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        for (int i = 0; i < layout.areas; ++i) {
            b2PolygonShape shape;
            shape.SetAsBox(kAreaSize.x / 2, kAreaSize.y / 2, {layout.AreaAt(i).x, layout.AreaAt(i).y}, 0);
            b2FixtureDef fd;
            fd.shape = &shape;
            fd.isSensor = true;
            ground->CreateFixture(&fd);
        }
        for (int i = 0; i < layout.cars; ++i)
            cars.push_back(MakeBareCar(world, {layout.CarStart(i).x, layout.CarStart(i).y}));
        world.Step(1.0f / 60, 8, 3);
    }

    void Frame() {
        // The same transform drive, so Box2D's broad phase does the same work.
        for (b2Body* b : cars) {
            b2Vec2 p = b->GetPosition();
            b->SetTransform({p.x, layout.Wrap(p.y + kStepPerFrame)}, b->GetAngle());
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

Layout LayoutOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

void BM_PhysicsFrame_Engine(benchmark::State& state) {
    EngineScene scene(LayoutOf(state));
    BareScene bare(LayoutOf(state));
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
BENCHMARK(BM_PhysicsFrame_Engine)->Args({200, 100})->Args({200, 10000})->Args({3000, 100})->Unit(benchmark::kMicrosecond);

void BM_PhysicsFrame_BareBox2D(benchmark::State& state) {
    BareScene bare(LayoutOf(state));
    for (auto _ : state) bare.Frame();
}
BENCHMARK(BM_PhysicsFrame_BareBox2D)->Args({200, 100})->Args({200, 10000})->Args({3000, 100})->Unit(benchmark::kMicrosecond);

// Box2D by itself, grown the way level_bench grows a level: `copies` copies of one small map side
// by side, each 20 sensor areas (fixtures of the one static body) and 10 cars on 10 lanes (a
// solid box and a sensor ahead of it, as a car's body and its braking sensor), driven by their
// transforms; every sixth step one car leaves and a new one comes, as traffic does. No engine
// around it: the per-car step cost here is the least a level frame's physics can cost at that size.
struct CopiesScene {
    static constexpr int kCarsPerCopy = 10, kAreasPerCopy = 20;
    static constexpr float kLaneLength = 20, kCopyGap = 100;
    b2World world{b2Vec2(0, 0)};
    b2Body* ground = nullptr;
    std::vector<b2Body*> cars;
    int steps = 0;

    static b2Vec2 Origin(int copy) { return {float(copy % 20) * kCopyGap, float(copy / 20) * kCopyGap}; }

    b2Body* MakeCar(b2Vec2 at) {
        b2Body* b = MakeBareCar(world, at);
        b2PolygonShape ahead;
        ahead.SetAsBox(0.1f, 0.3f, {0, 0.6f}, 0);
        b2FixtureDef sensor;
        sensor.shape = &ahead;
        sensor.isSensor = true;
        b->CreateFixture(&sensor);
        return b;
    }

    explicit CopiesScene(int copies) {
        b2BodyDef groundDef;
        ground = world.CreateBody(&groundDef);
        for (int c = 0; c < copies; ++c) {
            const b2Vec2 o = Origin(c);
            for (int a = 0; a < kAreasPerCopy; ++a) {
                b2PolygonShape area;
                area.SetAsBox(0.3f, 0.15f, {o.x + float(a % 10), o.y + float(a / 10) * 10 + 1}, 0);
                b2FixtureDef fd;
                fd.shape = &area;
                fd.isSensor = true;
                ground->CreateFixture(&fd);
            }
            for (int i = 0; i < kCarsPerCopy; ++i) cars.push_back(MakeCar({o.x + float(i), o.y + float(i) * 2}));
        }
        for (int i = 0; i < 600; ++i) Frame();  // the churn spreads the bodies as a level's traffic does
    }

    void Frame() {
        for (size_t i = 0; i < cars.size(); ++i) {
            const float start = Origin(static_cast<int>(i) / kCarsPerCopy).y;
            b2Vec2 p = cars[i]->GetPosition();
            p.y += 0.05f;
            if (p.y > start + kLaneLength) p.y -= kLaneLength;
            cars[i]->SetTransform(p, 0);
        }
        if (steps % 6 == 0) {
            const size_t i = static_cast<size_t>(steps / 6) * 7919 % cars.size();
            const b2Vec2 p = cars[i]->GetPosition();
            world.DestroyBody(cars[i]);
            cars[i] = MakeCar(p);
        }
        ++steps;
        world.Step(1.0f / 60, 8, 3);
    }
};

void BM_BareBox2DCopies(benchmark::State& state) {
    CopiesScene scene(static_cast<int>(state.range(0)));
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) scene.Frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["cars"] = double(scene.cars.size());
    state.counters["us_per_car"] = seconds / double(state.iterations()) / double(scene.cars.size()) * 1e6;
}
BENCHMARK(BM_BareBox2DCopies)->ArgName("copies")->Arg(1)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
