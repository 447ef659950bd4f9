// Sensing and the auto-brake: the sensor counts what is in front of the car until all of it
// has left, the auto-brake zones switch a car's brake on and off, and the upgrade works on
// the share of cars its grade promises.
#include <gtest/gtest.h>

#include <string>

#include "game/GameManagerFixture.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/engine/PlatformComponents.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Template.h"
#include "traffic/CarAutoBreak.h"
#include "traffic/CarAutoBreakTrigger.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"
#include "traffic/CarSensor.h"

namespace ct::test {
namespace {

class AutoBrakeTest : public GameManagerFixture {
protected:
    AutoBrakeTest() : physics(world) {
        world.AddSystem(&physics);
        world.SetService<PhysicsWorld>(&physics);
    }
    void SetUp() override {
        GameManagerFixture::SetUp();
        RegisterPlatformComponents();
        CarSensor::Register();
        CarAutoBreak::Register();
        CarAutoBreakTrigger::Register();
        gm = MakeManager();
        gm->SetEnabled(false);
        gm->CarAutoBreakBrain = Template::Load("prefabs/auto_brake_brain");
    }

    // A standing car as its template builds it: body, and the sensor marked by its sprite in
    // front. The controller's own frame step is off: the test reads what the brake asks for.
    struct Car {
        GameObject* root;
        CarController* controller;
        CarAutoBreak* brake;
        CarSensor* sensor;
    };
    Car MakeCar(Vec2 at) {
        GameObject* root = world.CreateObject("car");
        root->SetTag("Car");
        root->SetPosition({at, 0});
        root->AddComponent<Rigidbody>()->SetFreezeRotation(true);
        GameObject* body = world.CreateObject("body", root);
        body->SetLayer(static_cast<int>(Layer::Car));
        body->AddComponent<BoxCollider>()->SetSize({0.25f, 0.5f});
        GameObject* sensor = world.CreateObject("sensor", root);
        sensor->SetLayer(static_cast<int>(Layer::CarSensor));
        sensor->SetLocalPosition({0, 0.42f, 0});
        sensor->SetLocalScale({1, 1.2f, 1});  // 0.25 x 0.3 units
        sensor->AddComponent<SpriteRenderer>()->sprite = SpriteCache::Get("sprites/cars/sensor.svg");
        Car car{root, root->AddComponent<CarController>(), nullptr, sensor->AddComponent<CarSensor>()};
        car.controller->SetEnabled(false);
        root->AddComponent<CarDrive>()->SetEnabled(false);
        car.brake = root->AddComponent<CarAutoBreak>();
        return car;
    }

    // Something solid that the sensor can see, placed by hand.
    GameObject* Obstacle(const std::string& name, Vec2 at) {
        GameObject* o = world.CreateObject(name);
        o->SetPosition({at, 0});
        o->AddComponent<Rigidbody>();
        o->SetLayer(static_cast<int>(Layer::Car));
        o->AddComponent<BoxCollider>()->SetSize({0.05f, 0.05f});
        return o;
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.RunFrame(1.0 / 60);
    }

    PhysicsWorld physics;
    GameManager* gm = nullptr;
};

TEST_F(AutoBrakeTest, SensorBrakesInAZoneUntilEverythingInFrontHasLeft) {
    Car car = MakeCar({0, 0});
    Frames();
    // The sensor is invisible in play; its collider covers the marked extent.
    GameObject& sensor = car.sensor->gameObject();
    EXPECT_EQ(sensor.GetComponent<SpriteRenderer>(), nullptr);
    auto* box = sensor.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_NEAR(box->GetSize().x, 0.25f, 1e-4);

    GameObject* a = Obstacle("a", {0, 5});
    GameObject* b = Obstacle("b", {0.3f, 5});
    Frames(2);

    // Outside every zone and without the upgrade the car does not brake for what it sees.
    a->SetPosition({0, 0.45f, 0});
    Frames(2);
    EXPECT_TRUE(car.sensor->HasCarInFront);
    EXPECT_FALSE(car.controller->isAutoStopped);

    car.brake->enable = true;
    b->SetPosition({0.05f, 0.5f, 0});
    Frames(2);
    EXPECT_EQ(car.sensor->sensorObjects.size(), 2u);
    EXPECT_TRUE(car.controller->isAutoStopped);

    a->SetPosition({0, 5, 0});
    Frames(2);
    EXPECT_TRUE(car.controller->isAutoStopped) << "one of the two is still in front";

    // The last one is removed rather than driving off: its leave report frees the sensor.
    Destroy(b);
    Frames(2);
    EXPECT_FALSE(car.sensor->HasCarInFront);
    EXPECT_FALSE(car.controller->isAutoStopped);
}

TEST_F(AutoBrakeTest, ZoneEdgeSwitchesTheBrakeAndTheLastReportDecides) {
    GameObject* zone = world.CreateObject("zone");
    zone->SetPosition({0, 3, 0});
    zone->SetLayer(static_cast<int>(Layer::MapArea));
    auto* area = zone->AddComponent<BoxCollider>();
    area->SetSize({2, 2});
    area->SetTrigger(true);
    auto* trigger = zone->AddComponent<CarAutoBreakTrigger>();

    Car car = MakeCar({0, 0});
    Frames(2);
    EXPECT_FALSE(car.brake->enable);
    car.root->SetPosition({0, 3, 0});
    Frames(2);
    EXPECT_TRUE(car.brake->enable);

    // Another collider of the car leaving sends its own report: the brake is off although the
    // body is still inside; the next enter switches it on again.
    Collider& sensorBox = *car.sensor->gameObject().GetComponent<BoxCollider>();
    trigger->OnTriggerExit(sensorBox);
    EXPECT_FALSE(car.brake->enable);
    trigger->OnTriggerEnter(sensorBox);
    EXPECT_TRUE(car.brake->enable);

    car.root->SetPosition({0, -3, 0});
    Frames(2);
    EXPECT_FALSE(car.brake->enable);

    // Things that are not cars leave the zone without touching any car.
    GameObject* stray = Obstacle("stray", {0, 3});
    car.brake->enable = true;
    Frames(2);
    stray->SetPosition({0, -10, 0});
    Frames(2);
    EXPECT_TRUE(car.brake->enable);
}

TEST_F(AutoBrakeTest, UpgradeWorksOnItsShareOfCarsAndTheyBrakeEverywhere) {
    struct Case {
        std::vector<std::string> upgrades;
        int low, high;  // cars of 100 that brake by themselves
    } cases[] = {
        {{}, 0, 0},
        {{"auto_brake_2"}, 5, 27},
        {{"auto_brake_1", "auto_brake_3"}, 17, 45},  // the highest grade counts
    };
    Random::Seed(20240611);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upgrades.empty() ? "none" : c.upgrades.back());
        gm->player_upgrades = c.upgrades;
        std::vector<Car> cars;
        for (int i = 0; i < 100; ++i) cars.push_back(MakeCar({i * 1.0f, 100}));
        Frames();
        int drawn = 0;
        for (const Car& car : cars) {
            GameObject* brain = car.root->FindChild("auto_brake_brain");
            EXPECT_EQ(brain != nullptr, car.brake->upgradeEnabled);
            if (brain) {
                EXPECT_EQ(brain->position(), Vec3(0, 0, 0));
            }
            drawn += car.brake->upgradeEnabled;
        }
        EXPECT_GE(drawn, c.low);
        EXPECT_LE(drawn, c.high);

        // A car with the upgrade brakes outside every zone for what is in front of it.
        for (const Car& car : cars) {
            if (!car.brake->upgradeEnabled) continue;
            Obstacle("ahead", car.root->position().xy() + Vec2{0, 0.45f});
            Frames(2);
            EXPECT_TRUE(car.controller->isAutoStopped);
            break;
        }
        for (GameObject* root : std::vector<GameObject*>(world.roots()))
            if (root->name() != "GameManager") Destroy(root);
        Frames();
    }
}

}  // namespace
}  // namespace ct::test
