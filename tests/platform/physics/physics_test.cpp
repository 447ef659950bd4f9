// The physics layer as the game uses it: areas that see cars enter and leave, first contacts
// between cars, the layer table, rays from cars and pedestrians, pause, resizing at run time,
// and a train's push.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/DataError.h"

namespace ct {
namespace {

// Writes every physics report it gets as "who:kind:otherObject".
class Reports : public Component {
public:
    std::string who;
    std::vector<std::string>* log = nullptr;
    std::vector<Collision> collisions;
    void OnTriggerEnter(Collider& other) override { log->push_back(who + ":enter:" + other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { log->push_back(who + ":exit:" + other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        log->push_back(who + ":hit:" + c.collider->gameObject().name());
        collisions.push_back(c);
    }
};

struct Car {
    GameObject* root;
    Rigidbody* rb;
    BoxCollider* body;
    BoxCollider* sensor;
    BoxCollider* touch;
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() : physics(world) {
        world.AddSystem(&physics);
        world.SetService<PhysicsWorld>(&physics);
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60);
    }

    Reports* Listen(GameObject* o, const std::string& who) {
        auto* r = o->AddComponent<Reports>();
        r->who = who;
        r->log = &log;
        return r;
    }

    BoxCollider* Box(GameObject* o, Vec2 size, Layer layer, bool trigger) {
        o->SetLayer(static_cast<int>(layer));
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return c;
    }

    GameObject* Area(const std::string& name, Vec2 at, Vec2 size, Layer layer = Layer::MapArea) {
        GameObject* o = world.CreateObject(name);
        o->SetPosition({at});
        Box(o, size, layer, true);
        return o;
    }

    // The car template's shape: a root body with the solid "body", a "sensor" in front and a
    // tap area 1.5 times the body, all on children.
    Car MakeCar(const std::string& name, Vec2 at, float headingDeg = 0) {
        Car car{};
        car.root = world.CreateObject(name);
        car.root->SetTag("Car");
        car.root->SetPosition({at});
        car.root->SetRotationZ(headingDeg);
        car.rb = car.root->AddComponent<Rigidbody>();
        car.rb->freezeRotation = true;
        GameObject* body = world.CreateObject(name + ".body", car.root);
        car.body = Box(body, {0.25f, 0.5f}, Layer::Car, false);
        GameObject* sensor = world.CreateObject(name + ".sensor", car.root);
        sensor->SetLocalPosition({0, 0.45f, 0});
        car.sensor = Box(sensor, {0.2f, 0.3f}, Layer::CarSensor, true);
        GameObject* touch = world.CreateObject(name + ".touch", body);
        car.touch = Box(touch, {0.375f, 0.75f}, Layer::CarTouch, true);
        return car;
    }

    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }

    std::vector<std::string> log;
    World world;
    PhysicsWorld physics;
};

using Log = std::vector<std::string>;

TEST_F(PhysicsTest, CarDrivingThroughAnAreaEntersAndLeavesOnceWithItsBodyOnly) {
    GameObject* area = Area("finish", {0, 1}, {1, 0.2f});
    Listen(area, "area");
    Car car = MakeCar("car", {0, 0});
    Listen(car.root, "car");
    Frames();
    ASSERT_TRUE(Take().empty());

    // 0.05 a frame, as a car drives, until well past the area.
    for (int i = 0; i < 50; ++i) {
        car.root->TranslateSelf({0, 0.05f});
        Frames();
    }
    // The sensor and the tap area pass the area too; only the body reaches it, and the car's
    // root hears its body's reports.
    std::vector<std::string> got = Take();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Log{"area:enter:car.body", "area:exit:car.body", "car:enter:finish", "car:exit:finish"}));
}

TEST_F(PhysicsTest, RemovedOrDeactivatedCarLeavesTheAreaAndHearsNothing) {
    for (bool remove : {true, false}) {
        SCOPED_TRACE(remove ? "removed" : "deactivated");
        GameObject* area = Area("entry", {0, 0}, {1, 1});
        Listen(area, "area");
        Car car = MakeCar("car", {0, 0});
        Listen(car.root, "car");
        Listen(&car.body->gameObject(), "body");
        Frames();
        ASSERT_EQ(Take().size(), 3u);  // area, car root and body each hear the enter

        if (remove) {
            Destroy(car.root);
            EXPECT_TRUE(log.empty()) << "removal waits for the end of the frame";
            Frames();  // the end-of-frame removal ends the contact
        } else {
            car.root->SetActive(false);  // at once
        }
        EXPECT_EQ(Take(), (Log{"area:exit:car.body"}));
        Frames(3);
        EXPECT_TRUE(Take().empty());
        Destroy(area);
        if (!remove) Destroy(car.root);
        Frames();
        Take();
    }
}

TEST_F(PhysicsTest, AreaLeftBeforeItIsRemovedStillTellsTheCar) {
    // The surviving side of a removal may be the car: it hears the area go.
    GameObject* area = Area("zone", {0, 0}, {1, 1});
    Car car = MakeCar("car", {0, 0});
    Listen(car.root, "car");
    Frames();
    Take();
    Destroy(area);
    Frames();
    EXPECT_EQ(Take(), (Log{"car:exit:zone"}));
}

TEST_F(PhysicsTest, FirstContactReachesBothCarsInTheSameFrameOnceWithPoints) {
    Car a = MakeCar("a", {-0.5f, 0}, -90);  // heading +x
    Car b = MakeCar("b", {0.5f, 0}, 90);    // heading -x
    Reports* ra = Listen(a.root, "a");
    Reports* rb = Listen(b.root, "b");
    int contactFrame = -1;
    for (int i = 0; i < 30 && contactFrame < 0; ++i) {
        a.root->TranslateWorld({0.05f, 0, 0});
        b.root->TranslateWorld({-0.05f, 0, 0});
        Frames();
        // The sensors see the other car first (triggers); the bodies then meet as solids.
        ASSERT_EQ(ra->collisions.size(), rb->collisions.size()) << "both cars hear it in the same frame";
        if (!ra->collisions.empty()) contactFrame = i;
    }
    ASSERT_GE(contactFrame, 0);
    std::vector<std::string> got = Take();
    EXPECT_EQ(std::count(got.begin(), got.end(), "a:hit:b.body"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "b:hit:a.body"), 1);

    ASSERT_EQ(ra->collisions.size(), 1u);
    ASSERT_EQ(rb->collisions.size(), 1u);
    const Collision& ca = ra->collisions[0];
    EXPECT_EQ(ca.collider, b.body);
    EXPECT_EQ(ca.otherCollider, a.body);
    EXPECT_EQ(ca.rigidbody, b.rb);
    ASSERT_FALSE(ca.contacts.empty());
    for (Vec2 p : ca.contacts) EXPECT_NEAR(p.x, (a.root->position().x + b.root->position().x) / 2, 0.05f);
    EXPECT_EQ(rb->collisions[0].contacts.size(), ca.contacts.size());

    // Pressed together for a while: no further first contact.
    for (int i = 0; i < 10; ++i) {
        a.root->TranslateWorld({0.01f, 0, 0});
        b.root->TranslateWorld({-0.01f, 0, 0});
        Frames();
    }
    got = Take();
    EXPECT_EQ(std::count_if(got.begin(), got.end(), [](auto& s) { return s.find(":hit:") != s.npos; }), 0);
}

TEST_F(PhysicsTest, SensorSeesCarsAndTrainsWhileTheTapAreaMeetsNothing) {
    Car car = MakeCar("car", {0, 0});
    Listen(&car.sensor->gameObject(), "sensor");
    Listen(&car.touch->gameObject(), "touch");
    // In front of the sensor: another car and a train; around the tap area: a map area, a
    // pedestrian and a train, none of which may ever reach it.
    MakeCar("ahead", {0.15f, 0.7f});
    GameObject* train = world.CreateObject("train");
    train->SetPosition({{-0.1f, 0.5f}});
    train->AddComponent<Rigidbody>();
    Box(train, {0.1f, 0.1f}, Layer::Train, false);
    Area("zone", {0, 0}, {2, 2});
    GameObject* walker = world.CreateObject("walker");
    walker->AddComponent<Rigidbody>();
    Box(walker, {0.1f, 0.1f}, Layer::Pedestrian, false);
    Frames(2);

    std::vector<std::string> got = Take();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Log{"sensor:enter:ahead.body", "sensor:enter:train"}));
    EXPECT_TRUE(car.touch->OverlapPoint({0.1f, 0.3f})) << "the tap test is plain geometry";
    EXPECT_FALSE(Physics::LayersMeet(static_cast<int>(Layer::CarTouch), static_cast<int>(Layer::MapArea)));
}

TEST_F(PhysicsTest, RaysIgnoreTheCastersCollidersOnRequestAndRespectTheMask) {
    Car self = MakeCar("self", {0, 0});
    Car other = MakeCar("other", {0, 1.5f});
    Area("zone", {0, 0.8f}, {1, 0.1f});
    GameObject* walker = world.CreateObject("walker");
    walker->SetPosition({{0, 3.0f}});
    Box(walker, {0.1f, 0.1f}, Layer::Pedestrian, false);
    Frames();
    const int car = LayerBit(Layer::Car);

    // From behind its own body the ray meets the caster first, unless told to skip it.
    RaycastHit own = Physics::Raycast({0, -0.5f}, {0, 1}, 2, car);
    EXPECT_EQ(own.collider, self.body);
    EXPECT_NEAR(own.distance, 0.25f, 0.02f);
    RaycastHit hit = Physics::Raycast({0, -0.5f}, {0, 1}, 3, car, self.rb);
    EXPECT_EQ(hit.collider, other.body);
    EXPECT_NEAR(hit.point.y, 1.25f, 0.02f);
    // From the car's own position, 2 units along its heading: the other car, never the sensor,
    // the tap area or the map area on the way.
    EXPECT_EQ(Physics::Raycast(self.root->position().xy(), self.root->up(), 2, car, self.rb).collider, other.body);
    EXPECT_EQ(Physics::Raycast({0, 0}, {0, 1}, 2, LayerBit(Layer::MapArea), self.rb).collider->gameObject().name(),
              "zone");
    // A pedestrian's 0.2 look-ahead: a car 0.15 ahead is seen, 0.25 ahead is not.
    EXPECT_EQ(Physics::Raycast({0, 1.1f}, {0, 1}, 0.2f, car).collider, other.body);
    EXPECT_FALSE(Physics::Raycast({0, 1.0f}, {0, 1}, 0.2f, car));
    // Nothing of length zero (Box2D would abort on it).
    EXPECT_FALSE(Physics::Raycast({0, 1.1f}, {0, 0}, 1, car));
    EXPECT_FALSE(Physics::Raycast({0, 1.1f}, {0, 1}, 0, car));

    EXPECT_EQ(Physics::OverlapPoint({0, 1.5f}, car), (std::vector<Collider*>{other.body}));
    EXPECT_EQ(Physics::OverlapBox({0, 0.75f}, {0.2f, 2}, 0, car), (std::vector<Collider*>{self.body, other.body}));
    EXPECT_TRUE(Physics::OverlapBox({0, 0.75f}, {2, 0.2f}, 90, car).size() == 2) << "turned by 90 degrees";
}

TEST_F(PhysicsTest, PlacesNoBodyCanBeAreRefusedInsteadOfReachingBox2D) {
    // Box2D asserts on a ray that has no length in floats and on bodies at non-finite places;
    // far from the origin a short ray has no length. Such a ray finds nothing, and a body
    // stays where it was while its object is somewhere no body can be.
    Car car = MakeCar("car", {0, 0});
    Frames();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const int all = ~0;
    for (Vec2 origin : {Vec2{nan, 0}, Vec2{0, inf}, Vec2{1e9f, 1e9f}, Vec2{-3e38f, 0}}) {
        EXPECT_FALSE(Physics::Raycast(origin, {0, 1}, 0.05f, all));
        EXPECT_TRUE(Physics::OverlapPoint(origin, all).empty());
        EXPECT_TRUE(Physics::OverlapBox(origin, {1, 1}, 0, all).empty());
    }
    EXPECT_FALSE(Physics::Raycast({0, -1}, {nan, 1}, 1, all));
    EXPECT_FALSE(Physics::Raycast({0, 0}, {0, 1}, 1e-30f, all)) << "its length squared is 0 in floats";
    EXPECT_TRUE(Physics::OverlapBox({0, 0}, {inf, 1}, 0, all).empty());
    for (Vec2 place : {Vec2{nan, nan}, Vec2{inf, 0}, Vec2{1e30f, -1e30f}}) {
        car.root->SetPosition({place});
        Frames();
    }
    car.root->SetPosition({{0, 0}});
    Frames();
    EXPECT_EQ(Physics::OverlapPoint({0, 0}, LayerBit(Layer::Car)), (std::vector<Collider*>{car.body}))
        << "back in a sound place, the body follows again";
}

TEST_F(PhysicsTest, NothingMovesOrIsReportedWhileTheTimeScaleIsZero) {
    GameObject* area = Area("zone", {0, 2}, {1, 1});
    Listen(area, "area");
    Car car = MakeCar("car", {0, 0});
    Car pushed = MakeCar("pushed", {3, 0});
    Frames();
    Take();
    world.time().SetTimeScale(0);
    int steps = physics.stepsTaken();
    car.root->SetPosition({{0, 2}});
    for (int i = 0; i < 10; ++i) {
        pushed.rb->AddForceAtPosition({50, 0}, pushed.root->position().xy());
        Frames();
    }
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics.stepsTaken(), steps);
    EXPECT_EQ(pushed.root->position().xy(), (Vec2{3, 0}));

    world.time().SetTimeScale(1);
    Frames();
    EXPECT_EQ(Take(), (Log{"area:enter:car.body"}));
    EXPECT_EQ(physics.stepsTaken(), steps + 1);
}

TEST_F(PhysicsTest, BodyColliderGrownAtRunTimeEntersOnceAndKeepsItsContacts) {
    GameObject* area = Area("light", {0, 0.6f}, {1, 0.2f});
    Listen(area, "area");
    Car car = MakeCar("car", {0, 0});
    car.sensor->gameObject().SetActive(false);
    Frames(2);
    ASSERT_TRUE(Take().empty());

    car.body->SetSize({0.25f, 1.2f});
    Frames();
    EXPECT_EQ(Take(), (Log{"area:enter:car.body"}));
    // Rebuilt again while still inside, then turned into a trigger: the pair goes on quietly.
    car.body->SetSize({0.3f, 1.4f});
    Frames();
    car.body->SetTrigger(true);
    Frames(3);
    EXPECT_TRUE(Take().empty());
    car.body->SetSize({0.25f, 0.5f});
    Frames();
    EXPECT_EQ(Take(), (Log{"area:exit:car.body"}));
}

TEST_F(PhysicsTest, ChildCollidersFollowTheirCarsTransform) {
    Car car = MakeCar("car", {0, 0});
    GameObject* area = Area("zone", {5, 5}, {0.2f, 0.2f});
    Listen(area, "area");
    Frames();
    // Move and turn the root: the sensor 0.45 ahead now sits 0.45 to the left of (5, 4.6).
    car.root->SetPosition({{5, 4.6f}});
    car.root->SetRotationZ(90);
    Frames();
    EXPECT_EQ(Physics::OverlapPoint({4.55f, 4.6f}, LayerBit(Layer::CarSensor)), (std::vector<Collider*>{car.sensor}));
    EXPECT_TRUE(Physics::OverlapPoint({0, 0.45f}, -1).empty());
    // Moved by its parent only (the root), the body reaches the area.
    car.root->SetPosition({{5, 5}});
    Frames();
    EXPECT_EQ(Take(), (Log{"area:enter:car.body"}));
    EXPECT_EQ(car.body->attachedRigidbody(), car.rb);
}

TEST_F(PhysicsTest, BodyUnderAMovingParentFollowsTheParentsMove) {
    // Only the parent's transform changes; the body's own object keeps its local values.
    GameObject* map = world.CreateObject("map");
    Car car = MakeCar("car", {0, 0});
    car.root->SetParent(map);
    GameObject* area = Area("zone", {3, 0}, {0.5f, 0.5f});
    Listen(area, "area");
    Frames();
    map->SetPosition({{3, 0}});
    Frames();
    EXPECT_EQ(Take(), (Log{"area:enter:car.body"}));
    EXPECT_NEAR(car.root->position().x, 3, 1e-4f) << "the copy back keeps the world position";
}

// Map areas sit on one static body in world space and nobody looks at them while they stand:
// moving an area, or the map above it, or changing its layer must still reach the physics.
TEST_F(PhysicsTest, StandingAreasFollowMovesAboveThemAndLayerChanges) {
    GameObject* map = world.CreateObject("map");
    GameObject* areas = world.CreateObject("areas", map);
    GameObject* area = Area("stop", {5, 0}, {0.6f, 0.6f});
    area->SetParent(areas, /*worldPositionStays=*/true);
    Listen(area, "area");
    MakeCar("car", {0, 0});
    Frames(2);
    ASSERT_TRUE(Take().empty());

    map->SetPosition({-5, 0, 0});  // the area comes to the car
    Frames();
    EXPECT_EQ(Take(), (Log{"area:enter:car.body"}));
    area->SetLayer(static_cast<int>(Layer::CarTouch));  // meets nothing now
    Frames();
    EXPECT_EQ(Take(), (Log{"area:exit:car.body"}));
    area->SetLayer(static_cast<int>(Layer::MapArea));
    Frames();
    EXPECT_EQ(Take(), (Log{"area:enter:car.body"}));
    GameObject* elsewhere = world.CreateObject("elsewhere");
    areas->SetParent(elsewhere);  // keeps its local place: the area is at (5, 0) again
    Frames();
    EXPECT_EQ(Take(), (Log{"area:exit:car.body"}));
    elsewhere->SetPosition({-5, 0, 0});  // the new parent above is watched too
    Frames();
    EXPECT_EQ(Take(), (Log{"area:enter:car.body"}));
}

bool Resting(const Rigidbody* rb) { return !static_cast<b2Body*>(rb->bodyHandle)->IsAwake(); }

// Bodies that stand still rest (Box2D then neither solves nor tests them), yet every report
// still comes: a person moved into a waiting area when both rest, an area made or moved onto a
// stopped car. Both sides at rest keep their state.
TEST_F(PhysicsTest, RestingBodiesStillEnterAndLeaveWhateverComesToThem) {
    GameObject* waiting = Area("waiting", {3, 0}, {0.6f, 0.6f});
    Rigidbody* waitingBody = waiting->AddComponent<Rigidbody>();
    Listen(waiting, "area");
    GameObject* person = world.CreateObject("person");
    Rigidbody* rb = person->AddComponent<Rigidbody>();
    rb->bodyType = BodyType::Kinematic;
    GameObject* feet = world.CreateObject("feet", person);
    Box(feet, {0.2f, 0.2f}, Layer::Pedestrian, true);
    Car car = MakeCar("car", {-3, 0});
    Frames(2);
    ASSERT_TRUE(Take().empty());
    ASSERT_TRUE(Resting(rb) && Resting(waitingBody) && Resting(car.rb)) << "nothing moves: all rest";

    person->SetPosition({3, 0, 0});
    Frames();
    EXPECT_EQ(Take(), (Log{"area:enter:feet"}));
    Frames(30);
    EXPECT_TRUE(Take().empty()) << "standing inside, both at rest: no leave";
    person->SetPosition({0, 0, 0});
    Frames();
    EXPECT_EQ(Take(), (Log{"area:exit:feet"}));

    GameObject* stop = Area("stop", {-3, 0}, {0.6f, 0.6f});  // made over the stopped car
    Listen(stop, "stop");
    Frames();
    EXPECT_EQ(Take(), (Log{"stop:enter:car.body"}));
    stop->SetPosition({{-6, 0}});
    Frames();
    EXPECT_EQ(Take(), (Log{"stop:exit:car.body"}));
    stop->SetPosition({{-3, 0.2f}});
    Frames();
    EXPECT_EQ(Take(), (Log{"stop:enter:car.body"}));
}

// Box2D's own sleeping would stop a slow body dead; only a body standing exactly still rests.
TEST_F(PhysicsTest, ASlowBodyDriftsOnAndIsNotPutToRest) {
    Car car = MakeCar("car", {0, 0});
    car.rb->linearDamping = 0;
    Frames();
    car.rb->SetVelocity({0.005f, 0});  // half Box2D's sleeping speed
    Frames(120);
    EXPECT_NEAR(car.root->position().x, 0.01f, 1e-3f);
    EXPECT_FALSE(Resting(car.rb));
}

TEST_F(PhysicsTest, ForceAtAPointPushesADynamicBodyAndItsObject) {
    Car car = MakeCar("car", {0, 0});
    car.sensor->gameObject().SetActive(false);
    Frames();
    for (int i = 0; i < 10; ++i) {
        car.rb->AddForceAtPosition({20, 0}, car.root->position().xy());
        Frames();
    }
    Vec2 p = car.root->position().xy();
    EXPECT_GT(p.x, 0.1f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_GT(car.rb->velocity().x, 0);
    // The child collider went along.
    EXPECT_TRUE(car.body->OverlapPoint(p));
    EXPECT_EQ(Physics::OverlapPoint(p, LayerBit(Layer::Car)), (std::vector<Collider*>{car.body}));
}

// Plain geometry: works with no physics world at all.
TEST(PhysicsGeometryTest, BoxOverlapPointUsesTheCurrentWorldTransform) {
    World world;
    GameObject* parent = world.CreateObject("parent");
    parent->SetPosition({{1, 1}});
    parent->SetRotationZ(90);
    parent->SetLocalScale({2, 2, 1});
    GameObject* o = world.CreateObject("o", parent);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({1, 0.5f});
    box->SetOffset({0.5f, 0});
    // Local box x in [0, 1], y in [-0.25, 0.25]; scaled by 2 and turned: world x in [0.5, 1.5],
    // y in [1, 3].
    struct Case {
        Vec2 p;
        bool inside;
    } cases[] = {{{1, 2}, true}, {{1.45f, 2.9f}, true}, {{1, 0.9f}, false}, {{1.6f, 2}, false}, {{1, 3.1f}, false}};
    for (const Case& c : cases) EXPECT_EQ(box->OverlapPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    Vec2 corners[4];
    box->WorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 1.5f, 1e-5f);
    EXPECT_NEAR(corners[0].y, 1, 1e-5f);
    parent->SetLocalScale({0, 2, 1});
    EXPECT_FALSE(box->OverlapPoint({1, 1})) << "a box squeezed to nothing holds nothing";
}

TEST(PhysicsRegistryTest, RigidbodyAndBoxColliderReadTheirAuthoredFields) {
    RegisterPhysicsComponents();
    World world;
    auto& registry = ComponentRegistry::Instance();
    const auto* rbType = registry.Find("Rigidbody");
    const auto* boxType = registry.Find("BoxCollider");
    ASSERT_TRUE(rbType && boxType);
    auto rb = rbType->create();
    FieldReader reader("car.json", "components[0]");
    rbType->FindField("bodyType")->read(*rb, Json("Static"), reader);
    rbType->FindField("freezeRotation")->read(*rb, Json(true), reader);
    EXPECT_EQ(static_cast<Rigidbody&>(*rb).bodyType, BodyType::Static);
    EXPECT_TRUE(static_cast<Rigidbody&>(*rb).freezeRotation);
    EXPECT_THROW(rbType->FindField("bodyType")->read(*rb, Json("Floating"), reader), DataError);

    auto box = boxType->create();
    boxType->FindField("isTrigger")->read(*box, Json(true), reader);
    boxType->FindField("size")->read(*box, Json::parse("[0.25, 0.5]"), reader);
    EXPECT_TRUE(static_cast<BoxCollider&>(*box).isTrigger());
    EXPECT_EQ(static_cast<BoxCollider&>(*box).size, (Vec2{0.25f, 0.5f}));
}

}  // namespace
}  // namespace ct
