// The speed zones of map 5 as a player meets them: marked on the road, felt by every car model
// (a boost of at least a quarter of its cruising speed) and shown on the boosted car.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Template.h"
#include "rules/CarSpeedBonus.h"
#include "rules/RandomSpeedBoost.h"
#include "support/PhysicsWorldFixture.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"
#include "traffic/RoadSurface.h"

namespace ct::test {
namespace {

using SpeedZoneMapTest = PhysicsWorldFixture;

// The zone's trigger box in world space (the zones are not rotated).
struct Box {
    Vec2 centre, half;
    bool Contains(Vec2 p, float slack = 0) const {
        return std::abs(p.x - centre.x) <= half.x + slack && std::abs(p.y - centre.y) <= half.y + slack;
    }
};
Box ZoneBox(GameObject& zone) {
    auto* box = zone.GetComponent<BoxCollider>();
    return {zone.position().xy(), box->GetSize() * 0.5f};
}

TEST_F(SpeedZoneMapTest, EveryZoneIsMarkedOnTheRoad) {
    GameObject* map = Instantiate(Template::Load("maps/map_05"));
    ASSERT_TRUE(map);
    world.RunFrame(1.0 / 60);
    auto* surface = map->GetComponent<RoadSurface>();
    int zones = 0;
    for (GameObject* zone : map->FindChild("speed_zones")->children()) {
        SCOPED_TRACE(zone->name());
        ++zones;
        const Box box = ZoneBox(*zone);
        int marks = 0;
        for (const RoadSurface::Marking& m : surface->markings)
            marks += m.kind == "boost" && box.Contains(m.center, 0.01f);
        EXPECT_EQ(marks, 1) << "chevrons on the zone";
    }
    EXPECT_GE(zones, 2);
}

TEST_F(SpeedZoneMapTest, EveryCarModelIsFeltFasterAndShowsItsBoost) {
    GameObject* map = Instantiate(Template::Load("maps/map_05"));
    ASSERT_TRUE(map);
    GameObject* zone = map->FindChild("speed_zones/boost_N");
    ASSERT_TRUE(zone);
    const Box box = ZoneBox(*zone);
    int n = 0;
    for (const TemplateRef& model : Template::LoadAll("NewCars")) {
        SCOPED_TRACE(model->name());
        // Cruising up the lane towards the zone, one car at a time.
        ++n;
        GameObject* car = Instantiate(model, Vec3{box.centre.x, box.centre.y - 1.5f, 0}, 0);
        car->GetComponent<CarDrive>()->angle = 90;  // heading north, as its route would steer it
        auto* controller = car->GetComponent<CarController>();
        controller->Speed = controller->optimalSpeed;
        GameObject* trail = car->FindChild("boost");
        ASSERT_TRUE(trail);
        for (int i = 0; i < 5; ++i) world.RunFrame(1.0 / 60);
        EXPECT_FALSE(trail->activeSelf()) << "no streaks at cruising speed";
        for (int i = 0; i < 175; ++i) world.RunFrame(1.0 / 60);
        EXPECT_GE(controller->bonusSpeed, 0.25f * controller->optimalSpeed) << "a boost the player feels";
        EXPECT_GT(controller->Speed, 1.2f * controller->optimalSpeed);
        EXPECT_TRUE(trail->activeSelf()) << "the boosted car shows it";
        controller->bonusSpeed = 0;
        controller->Speed = controller->optimalSpeed;
        world.RunFrame(1.0 / 60);
        EXPECT_FALSE(trail->activeSelf()) << "and stops showing it at cruising speed";
        Destroy(car);
        world.RunFrame(1.0 / 60);
    }
    EXPECT_EQ(n, 12);
}

}  // namespace
}  // namespace ct::test
