// The lifecycle rules the game relies on: Awake on first activation, OnEnable/OnDisable,
// Start before the first frame step, deferred removal and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace ct {
namespace {

std::vector<std::string> g_events;

class Recorder : public Component {
public:
    std::string label = "r";
    void Awake() override { g_events.push_back(label + ".Awake"); }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
    void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
    void Start() override { g_events.push_back(label + ".Start"); }
    void Update() override { g_events.push_back(label + ".Update"); }
    void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    void Frame() { world.RunFrame(1.0 / 60); }
    World world;
};

Recorder* AddRecorder(GameObject* o, const std::string& label) {
    auto* r = o->AddComponent<Recorder>();
    r->label = label;  // Awake already ran with the default label on an active object
    return r;
}

TEST_F(LifecycleTest, AwakeAndOnEnableAtCreationStartBeforeFirstUpdate) {
    GameObject* o = world.CreateObject("o");
    AddRecorder(o, "a");
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Start", "a.Update"}));
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* map = world.CreateObject("map");
    map->SetActive(false);
    GameObject* child = world.CreateObject("spawner", map);
    AddRecorder(child, "s");
    Frame();
    Frame();
    EXPECT_TRUE(g_events.empty()) << "nothing runs on an inactive map";

    map->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"s.Start", "s.Update"}));

    g_events.clear();
    map->SetActive(false);
    map->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"s.OnDisable", "s.OnEnable"})) << "Awake and Start run once";
}

TEST_F(LifecycleTest, DisabledComponentAwakesButStartsWhenEnabled) {
    GameObject* o = world.CreateObject("o");
    auto* r = o->AddComponent<Recorder>();
    r->label = "c";
    r->SetEnabled(false);
    g_events.clear();
    Frame();
    EXPECT_TRUE(g_events.empty());
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Adder : Component {
        GameObject* target = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            target->AddComponent<Recorder>()->label = "late";
        }
    };
    GameObject* o = world.CreateObject("o");
    o->AddComponent<Adder>()->target = o;
    Frame();  // Adder starts, adds Recorder during its Update
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"late.Start", "late.Update"}));
}

TEST_F(LifecycleTest, RemovalAtEndOfFrameEmptiesHandlesThenNotBefore) {
    GameObject* car = world.CreateObject("car");
    GameObject* body = world.CreateObject("body", car);
    auto* r = AddRecorder(body, "b");
    Ref<GameObject> carRef(car), bodyRef(body);
    Ref<Recorder> recRef(r);
    Frame();

    struct Remover : Component {
        Ref<GameObject> victim;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            world().Destroy(victim.get());
            sawAliveAfterDestroy = static_cast<bool>(victim) && victim->IsBeingRemoved();
            victim.reset();
        }
        World& world() { return gameObject().world(); }
    };
    auto* remover = world.CreateObject("remover")->AddComponent<Remover>();
    remover->victim = carRef;
    g_events.clear();
    Frame();  // Remover starts and destroys the car
    EXPECT_TRUE(remover->sawAliveAfterDestroy) << "a marked object stays until the end of the frame";
    EXPECT_FALSE(carRef);
    EXPECT_FALSE(bodyRef) << "children go with their parent";
    EXPECT_FALSE(recRef);
    EXPECT_EQ(world.Find("car"), nullptr);
    // The body's frame step still ran in the frame of the Destroy call, then it was switched off.
    EXPECT_EQ(g_events, (std::vector<std::string>{"b.Update", "b.OnDisable", "b.OnDestroy"}));
}

// A car can be made and taken off again before its first frame (it crashes in the frame it was
// sent, or a Start ahead of its own removes it): its Start never runs on an object whose parts
// are already going (lookups pass over children being removed), but it is switched off and
// told of its end as always.
TEST_F(LifecycleTest, AnObjectDestroyedBeforeItsFirstStartNeverStarts) {
    GameObject* early = world.CreateObject("early");
    AddRecorder(early, "early");
    world.Destroy(early);

    struct RemoverAtStart : Component {
        GameObject* victim = nullptr;
        void Start() override { gameObject().world().Destroy(victim); }
    };
    GameObject* car = world.CreateObject("car");
    GameObject* remover = world.CreateObject("remover");
    remover->AddComponent<RemoverAtStart>()->victim = car;
    // Made after the remover: its Start comes after the remover's in the same batch.
    AddRecorder(car, "car");
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"early.OnDisable", "early.OnDestroy", "car.OnDisable",
                                                  "car.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingOneComponentHidesItAtOnceAndRemovesItAtTheEnd) {
    GameObject* o = world.CreateObject("sensor");
    auto* r = AddRecorder(o, "sprite");
    Ref<Recorder> ref(r);
    world.Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(ref);
    world.ProcessRemovals();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(o->IsAlive());
}

TEST_F(LifecycleTest, LookupsByNameSeeActiveObjectsChildLookupsSeeInactiveToo) {
    GameObject* canvas = world.CreateObject("Canvas");
    GameObject* warnings = world.CreateObject("Warnings", canvas);
    GameObject* respawn = world.CreateObject("respawn", warnings);
    respawn->SetActive(false);
    respawn->SetTag("Popup");

    struct Cases {
        const char* query;
        GameObject* expected;
    } cases[] = {
        {"Canvas", canvas},
        {"Warnings", warnings},
        {"Canvas/Warnings", warnings},
        {"Canvas/Warnings/respawn", nullptr},  // inactive
        {"respawn", nullptr},
        {"Nothing", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(world.Find(c.query), c.expected) << c.query;
    EXPECT_EQ(warnings->FindChild("respawn"), respawn);
    EXPECT_EQ(canvas->FindChild("Warnings/respawn"), respawn);
    EXPECT_EQ(world.FindWithTag("Popup"), nullptr);
    respawn->SetActive(true);
    EXPECT_EQ(world.Find("Canvas/Warnings/respawn"), respawn);
    EXPECT_EQ(world.FindWithTag("Popup"), respawn);

    canvas->SetActive(false);
    EXPECT_EQ(world.Find("respawn"), nullptr) << "an inactive ancestor hides the whole branch";
}

TEST_F(LifecycleTest, FindObjectsOfTypeSeesActiveObjectsOnly) {
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    AddRecorder(a, "a");
    AddRecorder(b, "b");
    b->SetActive(false);
    auto found = world.FindObjectsOfType<Recorder>();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), a);
}

TEST_F(LifecycleTest, TransformsComposeParentByParent) {
    GameObject* car = world.CreateObject("car");
    car->SetLocalPosition({1, 2, 0});
    car->SetLocalRotationZ(90);
    GameObject* body = world.CreateObject("body", car);
    body->SetLocalPosition({0, 1, 0});
    body->SetLocalScale({2, 2, 1});
    GameObject* touch = world.CreateObject("touch", body);
    touch->SetLocalPosition({1, 0, 0});

    Vec3 p = body->position();
    EXPECT_NEAR(p.x, 0, 1e-5);  // (0, 1) turned 90° left is (-1, 0)
    EXPECT_NEAR(p.y, 2, 1e-5);
    Vec3 t = touch->position();
    EXPECT_NEAR(t.x, 0, 1e-5);  // (1, 0) scaled by 2 and turned is (0, 2)
    EXPECT_NEAR(t.y, 4, 1e-5);
    EXPECT_NEAR(touch->rotationZ(), 90, 1e-5);
    Vec2 up = car->up();
    EXPECT_NEAR(up.x, -1, 1e-5);
    EXPECT_NEAR(up.y, 0, 1e-5);

    touch->SetPosition({5, 5, 0});
    EXPECT_NEAR(touch->position().x, 5, 1e-4);
    EXPECT_NEAR(touch->position().y, 5, 1e-4);

    car->TranslateSelf({0, 1});  // forward along its heading
    EXPECT_NEAR(car->position().x, 0, 1e-5);
    EXPECT_NEAR(car->position().y, 2, 1e-5);
}

// Placements are kept between changes: whatever changes above an object, it must read the
// placement a fresh walk would give.
TEST_F(LifecycleTest, KeptPlacementsFollowEveryChangeAbove) {
    GameObject* map = world.CreateObject("map");
    GameObject* areas = world.CreateObject("areas", map);
    GameObject* area = world.CreateObject("area", areas);
    area->SetLocalPosition({1, 0, 0});
    GameObject* other = world.CreateObject("other");
    other->SetLocalPosition({10, 10, 0});
    auto expect = [&](Vec2 at, float deg, const char* after) {
        EXPECT_NEAR(area->position().x, at.x, 1e-4) << after;
        EXPECT_NEAR(area->position().y, at.y, 1e-4) << after;
        EXPECT_NEAR(area->rotationZ(), deg, 1e-4) << after;
    };
    expect({1, 0}, 0, "at the start");
    map->SetPosition({0, 5, 0});
    expect({1, 5}, 0, "the map moved");
    areas->SetLocalRotationZ(90);
    expect({0, 6}, 90, "the middle turned");
    map->SetLocalScale({2, 2, 1});
    expect({0, 7}, 90, "the map grew");
    areas->SetParent(other);
    expect({10, 11}, 90, "the middle moved under another root, keeping its local values");
    other->TranslateWorld({1, 0, 0});
    expect({11, 11}, 90, "the new root moved");
    area->SetParent(nullptr, /*worldPositionStays=*/true);
    expect({11, 11}, 90, "taken out, staying where it was");
    other->SetPosition({0, 0, 0});
    expect({11, 11}, 90, "its old parent moved without it");
}

TEST_F(LifecycleTest, LookupsByNameFollowRenamesRemovalsAndTreeOrder) {
    GameObject* first = world.CreateObject("Waypoints");
    GameObject* second = world.CreateObject("Waypoints");
    GameObject* nested = world.CreateObject("Waypoints", world.CreateObject("map"));
    EXPECT_EQ(world.Find("Waypoints"), first);  // the first of several in the tree
    first->SetActive(false);
    EXPECT_EQ(world.Find("Waypoints"), second);
    second->SetName("Edges");
    EXPECT_EQ(world.Find("Waypoints"), nested);
    EXPECT_EQ(world.Find("Edges"), second);
    world.Destroy(nested->parent());
    EXPECT_EQ(world.Find("Waypoints"), nested) << "marked objects answer lookups until the end of the frame";
    world.ProcessRemovals();
    EXPECT_EQ(world.Find("Waypoints"), nullptr);
    first->SetActive(true);
    EXPECT_EQ(world.Find("Waypoints"), first);
    // Tree order, not the order they were made in: one made last deep under the first root
    // comes before the root made second, and one made first moved below a later object after it.
    GameObject* deep = world.CreateObject("Waypoints", world.CreateObject("lane", first));
    EXPECT_EQ(world.Find("Waypoints"), first);
    first->SetName("road");
    EXPECT_EQ(world.Find("Waypoints"), deep);
    GameObject* later = world.CreateObject("Waypoints");
    deep->SetParent(later);
    EXPECT_EQ(world.Find("Waypoints"), later) << "an object comes before its children";
    later->SetActive(false);
    EXPECT_EQ(world.Find("Waypoints"), nullptr);
}

// Lookups by type come from an index, not a walk: they must still answer in tree order, for
// kinds derived from the type asked for, and follow moves in the tree and removals.
TEST_F(LifecycleTest, LookupsByTypeAnswerInTreeOrder) {
    struct Loud : Recorder {};
    GameObject* maps = world.CreateObject("maps");
    GameObject* first = world.CreateObject("first", maps);
    GameObject* second = world.CreateObject("second", maps);
    GameObject* car = world.CreateObject("car");
    AddRecorder(car, "car");
    AddRecorder(second, "second");
    second->AddComponent<Loud>()->label = "second, loud";
    AddRecorder(first, "first");
    auto labels = [&] {
        std::vector<std::string> out;
        for (Recorder* r : world.FindObjectsOfType<Recorder>()) out.push_back(r->label);
        return out;
    };
    using Labels = std::vector<std::string>;
    EXPECT_EQ(labels(), (Labels{"first", "second", "second, loud", "car"}));
    car->SetParent(first);
    EXPECT_EQ(labels(), (Labels{"first", "car", "second", "second, loud"}));
    world.Destroy(first);
    world.ProcessRemovals();
    EXPECT_EQ(labels(), (Labels{"second", "second, loud"}));
    ASSERT_EQ(world.FindObjectsOfType<Loud>().size(), 1u);
    second->SetActive(false);
    EXPECT_TRUE(labels().empty());
}

}  // namespace
}  // namespace ct
