// Priority: markers hand cars their priority; a car with priority charges the yielding car
// that stands first on its way, within 2 units.
#include <gtest/gtest.h>

#include "rules/PriorityTrigger.h"
#include "rules/RulesFixture.h"

namespace ct {
namespace {

using PriorityTest = test::RulesFixture;

PriorityTrigger* Give(GameObject* car, bool hasPriority) {
    auto* p = car->AddComponent<PriorityTrigger>();
    p->HasPriority = hasPriority;
    p->isCar = true;
    return p;
}

TEST_F(PriorityTest, CarCuttingInWithinTwoUnitsIsChargedOnce) {
    const struct { const char* what; bool lookerHasPriority; float gap; int expected; } cases[] = {
        {"yielding car 1.5 ahead of a priority car", true, 1.5f, 1},
        {"yielding car 2.5 ahead", true, 2.5f, 0},
        {"yielding car behind another yielding car", false, 1.5f, 0},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The looking car heads up (+y); the other stands across its way.
        auto looker = MakeCar(std::string("looker ") + c.what, {x, 0});
        auto blocker = MakeCar(std::string("blocker ") + c.what, {x, c.gap}, 90);
        looker.controller->SetEnabled(false);
        blocker.controller->SetEnabled(false);
        Give(looker.root, c.lookerHasPriority);
        auto* yielding = Give(blocker.root, false);
        Run(0.6);
        EXPECT_EQ(Penalties(blocker.root, "priority"), c.expected);
        EXPECT_EQ(yielding->HasPriority, c.expected == 1);  // promoted once charged
        Run(2);  // it stays there: no second charge
        EXPECT_EQ(Penalties(blocker.root, "priority"), c.expected);
        x += 5;
    }
}

TEST_F(PriorityTest, MarkersSetTheCarsPriority) {
    auto* yieldMarker = world.CreateObject("yield")->AddComponent<PriorityTrigger>();
    yieldMarker->HasPriority = false;
    auto* priorityMarker = world.CreateObject("priority")->AddComponent<PriorityTrigger>();
    auto car = MakeCar("car");

    yieldMarker->OnTriggerEnter(*car.body);
    auto* own = car.root->GetComponent<PriorityTrigger>();
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->isCar);
    EXPECT_FALSE(own->HasPriority);

    yieldMarker->OnTriggerEnter(*car.sensor);  // a second collider reuses the car's copy
    priorityMarker->OnTriggerEnter(*car.body);
    EXPECT_EQ(car.root->GetComponents<PriorityTrigger>().size(), 1u);
    EXPECT_TRUE(own->HasPriority);

    // The car's own copy ignores areas it meets; objects without a controller are ignored.
    own->HasPriority = false;
    own->OnTriggerEnter(*car.body);
    EXPECT_FALSE(own->HasPriority);
    GameObject* cone = world.CreateObject("cone");
    auto* coneBox = world.CreateObject("box", cone)->AddComponent<BoxCollider>();
    priorityMarker->OnTriggerEnter(*coneBox);
    EXPECT_EQ(cone->GetComponent<PriorityTrigger>(), nullptr);
}

}  // namespace
}  // namespace ct
