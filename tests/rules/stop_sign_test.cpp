// Stop areas: a car must stand (speed at or below 0.005) inside before it leaves.
#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "rules/RulesFixture.h"
#include "rules/StopSignTrigger.h"

namespace ct {
namespace {

using StopSignTest = test::RulesFixture;

TEST_F(StopSignTest, OnlyACarThatStoodInsideLeavesFreely) {
    const struct { const char* what; float lowestSpeed; int expected; } cases[] = {
        {"full speed through", 0.075f, 1},
        {"braked to a stand", 0.0f, 0},
        {"slowed to 0.006", 0.006f, 1},
        {"slowed to 0.005", 0.005f, 0},
    };
    auto* area = world.CreateObject("stop_area")->AddComponent<StopSignTrigger>();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto car = MakeCar("car" + std::to_string(n), {2.0f * n, 0});  // apart: no crash
        ++n;
        car.controller->SetEnabled(false);  // the test holds the speed
        car.controller->Speed = 0.075f;
        area->OnTriggerEnter(*car.body);
        area->OnTriggerEnter(*car.sensor);  // a second collider of the same car changes nothing
        Run(0.1);
        car.controller->Speed = c.lowestSpeed;
        Run(0.1);
        car.controller->Speed = 0.075f;  // drives on: once stopped stays stopped
        Run(0.1);
        area->OnTriggerExit(*car.body);
        area->OnTriggerExit(*car.sensor);  // finds the car gone: judged once
        EXPECT_EQ(Penalties(car.root, "stop"), c.expected);
        EXPECT_TRUE(area->carsInside.empty());
    }
}

TEST_F(StopSignTest, ReleasedCarLeavesFreelyOthersUntouched) {
    auto* area = world.CreateObject("stop_area")->AddComponent<StopSignTrigger>();
    auto released = MakeCar("released");
    auto outside = MakeCar("outside", {2, 0});
    released.controller->SetEnabled(false);
    released.controller->Speed = 0.075f;
    area->OnTriggerEnter(*released.body);
    Run(0.1);
    area->RemoveCarFromStop(outside.root);  // not inside: nothing is added
    EXPECT_EQ(area->carsInside.size(), 1u);
    area->RemoveCarFromStop(released.root);
    EXPECT_TRUE(area->HasStopped(released.root));
    area->OnTriggerExit(*released.body);
    EXPECT_EQ(Penalties(released.root, "stop"), 0);
}

TEST_F(StopSignTest, CarRemovedInsideIsNotChargedAndTheAreaGoesOn) {
    auto* area = world.CreateObject("stop_area")->AddComponent<StopSignTrigger>();
    auto wreck = MakeCar("wreck");
    wreck.controller->SetEnabled(false);
    wreck.controller->Speed = 0.075f;
    area->OnTriggerEnter(*wreck.body);
    Destroy(wreck.root);
    area->OnTriggerExit(*wreck.body);  // removal ends the contact with a leave report
    EXPECT_EQ(Penalties(wreck.root, "stop"), 0);
    EXPECT_TRUE(area->carsInside.empty());
    Run(0.1);

    // A car gone without a leave report must not stop the area from judging the next one.
    auto gone = MakeCar("gone", {2, 0});
    area->OnTriggerEnter(*gone.body);
    Destroy(gone.root);
    Run(0.1);
    auto next = MakeCar("next", {4, 0});
    next.controller->SetEnabled(false);
    next.controller->Speed = 0;
    area->OnTriggerEnter(*next.body);
    Run(0.1);
    EXPECT_TRUE(area->HasStopped(next.root));
}

TEST_F(StopSignTest, TwoAreasJudgeACarIndependently) {
    auto* first = world.CreateObject("stop_a")->AddComponent<StopSignTrigger>();
    auto* second = world.CreateObject("stop_b")->AddComponent<StopSignTrigger>();
    auto car = MakeCar("car");
    car.controller->SetEnabled(false);
    car.controller->Speed = 0;
    first->OnTriggerEnter(*car.body);
    Run(0.1);
    car.controller->Speed = 0.075f;
    first->OnTriggerExit(*car.body);
    EXPECT_EQ(Penalties(car.root, "stop"), 0);
    second->OnTriggerEnter(*car.body);
    Run(0.1);
    second->OnTriggerExit(*car.body);
    EXPECT_EQ(Penalties(car.root, "stop"), 1);
}

}  // namespace
}  // namespace ct

namespace ct {
namespace {

// With "no_stop", a press anywhere on the screen counts as every car inside a stop area having
// stopped there; the press is not a tap on those cars.
TEST_F(StopSignTest, NoStopUpgradeReleasesCarsInsideOnAnyPress) {
    struct Case {
        bool owned;
        bool released;
    } cases[] = {{true, true}, {false, false}};
    InputSystem input;  // gathers the frame's presses, as in the game
    world.AddSystem(&input);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned ? "no_stop owned" : "no_stop not owned");
        auto* gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
        if (c.owned) gm->player_upgrades = {"no_stop"};
        world.CreateObject("Main Camera")->AddComponent<Camera>();
        auto* area = world.CreateObject("stop_area")->AddComponent<StopSignTrigger>();
        auto car = MakeCar("driving", {-2, 0});
        car.controller->isStopped = false;
        Run(0.1);  // the car starts and drives
        area->OnTriggerEnter(*car.body);
        Run(0.05);
        ASSERT_FALSE(area->HasStopped(car.root));

        Input::InjectTap(Camera::Main()->WorldToScreenPoint({2, 3, 0}).xy());  // far from the car
        Run(1.0 / 60);
        EXPECT_EQ(area->HasStopped(car.root), c.released);
        EXPECT_FALSE(car.controller->isStopped) << "the press was not a tap on the car";
        for (GameObject* o : std::vector<GameObject*>(world.roots().begin(), world.roots().end())) world.Destroy(o);
        world.ProcessRemovals();
    }
    world.RemoveSystem(&input);
}

}  // namespace
}  // namespace ct
