// The maps with people and trains load with every reference resolved, and come alive:
// people walk out of the view's edges onto the pavements, the train runs its track.
#include <gtest/gtest.h>

#include "support/PhysicsWorldFixture.h"

#include "actors/Pedestrian.h"
#include "actors/PedestrianAnimation.h"
#include "actors/PedestrianNode.h"
#include "actors/PedestrianTraffic.h"
#include "actors/RedlightDependent.h"
#include "actors/Train.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Template.h"

namespace ct::test {
namespace {

class ActorMapsTest : public PhysicsWorldFixture {
protected:
    void SetUp() override {
        PhysicsWorldFixture::SetUp();
    }
    void Run(double s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) world.RunFrame(1.0 / 60);
    }
};

TEST_F(ActorMapsTest, PeopleWalkTheCrossingsMap) {
    GameObject* map = Instantiate(Template::Load("maps/map_06"));
    ASSERT_TRUE(map);
    Run(9);
    const auto people = FindObjectsOfType<Pedestrian>();
    ASSERT_GE(people.size(), 2u);
    for (Pedestrian* p : people) {
        EXPECT_TRUE(p->thisnode);
        const Vec3 at = p->gameObject().position();
        EXPECT_LT(std::abs(at.x), 3.5f);
        EXPECT_LT(std::abs(at.y), 5.7f);
    }
}

TEST_F(ActorMapsTest, TrainRunsTheRailwayMap) {
    Log::StartCapture();
    Instantiate(Template::Load("maps/map_08"));
    auto trains = FindObjectsOfType<Train>();
    ASSERT_EQ(trains.size(), 1u);
    Run(17);
    EXPECT_TRUE(Log::CapturedContains("start"));
    EXPECT_GT(trains[0]->gameObject().localPosition().y, -8.0f);
}

}  // namespace
}  // namespace ct::test
