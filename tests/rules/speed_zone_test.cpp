// Speed zones: a fixed or random allowance above the cruising speed, shrunk by the
// "speeding_cars" upgrades.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameManagerFixture.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "rules/CarSpeedBonus.h"
#include "rules/RandomSpeedBoost.h"
#include "traffic/CarController.h"

namespace ct {
namespace {

class SpeedZoneTest : public test::GameManagerFixture {
protected:
    struct Car {
        GameObject* root;
        CarController* controller;
        BoxCollider* body;
    };
    Car MakeCar() {
        GameObject* root = world.CreateObject("car");
        root->SetTag("Car");
        auto* controller = root->AddComponent<CarController>();
        controller->isStopped = false;
        auto* body = world.CreateObject("body", root)->AddComponent<BoxCollider>();
        return {root, controller, body};
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) world.RunFrame(1.0 / 60);
    }
};

TEST_F(SpeedZoneTest, FixedBonusRaisesTheCruisingSpeed) {
    const struct { const char* upgrade; float cruise; } cases[] = {
        {"", 0.325f}, {"speeding_cars_1", 0.275f}, {"speeding_cars_3", 0.175f},
    };
    GameManager* gm = MakeManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upgrade);
        // The zone fixes its bonus when it starts, from the upgrades owned then.
        gm->player_upgrades.clear();
        if (*c.upgrade) gm->player_upgrades = {"speeding_cars_1", c.upgrade};  // the highest grade counts
        auto* zone = world.CreateObject("zone")->AddComponent<CarSpeedBonus>();
        auto car = MakeCar();
        Run(0.1);
        zone->OnTriggerEnter(*car.body);
        Run(20);
        EXPECT_NEAR(car.controller->Speed, c.cruise, 1e-4);
    }
}

TEST_F(SpeedZoneTest, ZeroBonusTakesTheAllowanceAway) {
    MakeManager();
    auto* zone = world.CreateObject("zone")->AddComponent<CarSpeedBonus>();
    zone->bonusSpeed = 0;
    auto fast = MakeCar();
    auto slow = MakeCar();
    Run(0.1);
    fast.controller->Speed = 0.325f;
    fast.controller->bonusSpeed = 0.25f;
    slow.controller->Speed = 0.05f;
    slow.controller->bonusSpeed = 0.25f;
    zone->OnTriggerEnter(*fast.body);
    zone->OnTriggerEnter(*slow.body);
    Run(5);
    EXPECT_NEAR(fast.controller->Speed, 0.325f, 1e-4);  // a faster car keeps its speed
    EXPECT_NEAR(slow.controller->Speed, 0.075f, 1e-4);  // a slower one only reaches cruising
}

TEST_F(SpeedZoneTest, RandomBonusStaysInItsRangeAndFollowsTheUpgradeOwnedNow) {
    GameManager* gm = MakeManager();
    auto* zone = world.CreateObject("zone")->AddComponent<RandomSpeedBoost>();
    auto car = MakeCar();
    GameObject* cone = world.CreateObject("cone");  // not a car: left alone
    auto* coneBox = world.CreateObject("box", cone)->AddComponent<BoxCollider>();
    Run(0.1);
    Random::Seed(7);
    auto draw = [&](float lo, float hi) {
        float low = 1, high = 0;
        for (int i = 0; i < 400; ++i) {
            zone->OnTriggerEnter(*car.body);
            low = std::min(low, car.controller->bonusSpeed);
            high = std::max(high, car.controller->bonusSpeed);
        }
        EXPECT_GE(low, lo - 1e-6f);
        EXPECT_LE(high, hi + 1e-6f);
        // The whole range is used, not one end of it.
        EXPECT_LT(low, lo + (hi - lo) * 0.05f);
        EXPECT_GT(high, hi - (hi - lo) * 0.05f);
    };
    draw(0.1f, 0.25f);
    gm->player_upgrades = {"speeding_cars_3"};  // bought after the zone started
    draw(0.04f, 0.1f);
    zone->OnTriggerEnter(*coneBox);
    EXPECT_EQ(cone->GetComponent<CarController>(), nullptr);
}

}  // namespace
}  // namespace ct
