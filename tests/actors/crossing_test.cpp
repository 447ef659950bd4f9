// Waiting areas at crossings with lights: who is inside, and when a person heading over a
// crossing may go (red for the cars, long enough for the walk plus a quarter second).
#include <gtest/gtest.h>

#include "actors/ActorsFixture.h"
#include "actors/RedlightDependent.h"
#include "rules/TrafficLight.h"

namespace ct::test {
namespace {

class CrossingTest : public ActorsFixture {
protected:
    void SetUp() override {
        ActorsFixture::SetUp();
        light = world.CreateObject("light")->AddComponent<TrafficLight>();
        light->SetEnabled(false);  // the test sets the colour and the time left
        light->times = {100, 100, 100};
        here = Node("kerb", {0, 0});
        farSide = Node("far_side", {0.5f, 0});
        along = Node("pavement", {0, -3});
        Link(here, farSide);
        Link(here, along);
        area = world.CreateObject("waiting_area")->AddComponent<RedlightDependent>();
        area->trafficLights.emplace_back(light);
        area->pedestrianNodes.emplace_back(farSide);
    }

    // A person standing at the kerb, 0.5 from the far side, held until the area decides.
    Person Waiting(PedestrianNode* heading) {
        Person p = MakePerson("p", here);
        p.walker->SetEnabled(false);
        p.walker->nextnode = heading;
        p.walker->destination = {heading->gameObject().position().x, heading->gameObject().position().y};
        p.walker->isStayingOnRed = true;
        return p;
    }

    TrafficLight* light = nullptr;
    PedestrianNode* here = nullptr;
    PedestrianNode* farSide = nullptr;
    PedestrianNode* along = nullptr;
    RedlightDependent* area = nullptr;
};

TEST_F(CrossingTest, GoesOnlyOnRedWithTimeForTheWalk) {
    const struct { const char* what; int colour; float left; bool staysOnRed; } cases[] = {
        {"red, 3 s left for a 2 s walk", TrafficLight::kRed, 3.0f, false},
        {"red, 2.2 s left", TrafficLight::kRed, 2.2f, true},
        {"red, exactly 2.25 s left", TrafficLight::kRed, 2.25f, true},
        {"yellow, plenty left", TrafficLight::kYellow, 50.0f, true},
        {"green, plenty left", TrafficLight::kGreen, 50.0f, true},
    };
    Run(0.1);  // the area's routine is running
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Person p = Waiting(farSide);
        p.walker->isStayingOnRed = !c.staysOnRed;  // the area must overwrite it
        area->OnTriggerEnter(*p.collider);
        light->color = c.colour;
        light->currentCooldown = c.left;
        Run(0.55);
        EXPECT_EQ(p.walker->isStayingOnRed, c.staysOnRed);
        area->OnTriggerExit(*p.collider);
        EXPECT_TRUE(area->pedestriansInside.empty());
        Destroy(p.root);
        Run(0.05);
    }
}

TEST_F(CrossingTest, NotHeadingOverACrossingKeepsItsFlag) {
    light->color = TrafficLight::kRed;
    light->currentCooldown = 50;
    for (bool held : {true, false}) {
        Person p = Waiting(along);
        p.walker->isStayingOnRed = held;
        area->OnTriggerEnter(*p.collider);
        Run(1.1);
        EXPECT_EQ(p.walker->isStayingOnRed, held);
        area->OnTriggerExit(*p.collider);
        Destroy(p.root);
        Run(0.05);
    }
}

TEST_F(CrossingTest, EnteringTwiceCountsTwiceAndARemovedPersonIsDropped) {
    light->color = TrafficLight::kRed;
    light->currentCooldown = 3;
    Person p = Waiting(farSide);
    area->OnTriggerEnter(*p.collider);
    area->OnTriggerEnter(*p.collider);
    ASSERT_EQ(area->pedestriansInside.size(), 2u);
    Run(0.6);
    EXPECT_FALSE(p.walker->isStayingOnRed);
    area->OnTriggerExit(*p.collider);
    EXPECT_EQ(area->pedestriansInside.size(), 1u) << "one leave report, one entry gone";
    Destroy(p.root);
    Run(0.6);  // must not touch the removed person
    EXPECT_TRUE(area->pedestriansInside.empty());
}

TEST_F(CrossingTest, WalksOverOnceTheCarsHaveRedAndReachesTheFarSide) {
    PedestrianNode* kerb = Node("kerb2", {10, 0});
    PedestrianNode* over = Node("over2", {10.5f, 0});
    PedestrianNode* beyond = Node("beyond2", {12, 0});  // the walk goes on past the far side
    Link(kerb, over);
    Link(over, beyond);
    area->pedestrianNodes = {over};
    light->color = TrafficLight::kGreen;
    light->currentCooldown = 5;
    Person p = MakePerson("walker", kerb);
    p.walker->isStayingOnRed = true;  // arrives at the kerb held, as after a red it missed
    area->OnTriggerEnter(*p.collider);  // a bare world reports no contacts: told by hand
    Run(2);
    EXPECT_NEAR(p.root->position().x, 10.0f, 1e-4f) << "waits while the cars have green";
    light->color = TrafficLight::kRed;
    light->currentCooldown = 10;
    Run(3.5);
    EXPECT_FALSE(p.walker->isStayingOnRed);
    EXPECT_GT(p.root->position().x, 10.45f);
}

}  // namespace
}  // namespace ct::test
