// The auto-brake upgrade on a real map: a follower of every car model for which the upgrade
// was drawn stops behind a car standing on its lane, without touching it.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/EventLog.h"
#include "platform/core/World.h"
#include "platform/scene/Template.h"
#include "support/PhysicsWorldFixture.h"
#include "traffic/CarAutoBreak.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"
#include "traffic/Traffic.h"

namespace ct::test {
namespace {

class AutoBrakeMapTest : public PhysicsWorldFixture {
protected:
    void SetUp() override {
        PhysicsWorldFixture::SetUp();
        EventLog::StartCapture();
    }
    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) world.RunFrame(1.0 / 60);
    }
};

TEST_F(AutoBrakeMapTest, EveryModelStopsBehindAStandingCar) {
    GameObject* map = Instantiate(Template::Load("maps/map_01"));
    ASSERT_TRUE(map);
    Traffic* traffic = map->GetComponent<Traffic>();
    // The eastbound lane straight through the junction.
    std::vector<PathRef> straightOn;
    for (const char* begin : {"W_in", "AW_in0", "AE_out0"})
        for (const PathRef& p : traffic->pathsStructured)
            if (p->_begin->name() == begin && p->direction == 0) straightOn.push_back(p);
    ASSERT_EQ(straightOn.size(), 3u);

    for (const TemplateRef& model : Template::LoadAll("NewCars")) {
        SCOPED_TRACE(model->name());
        // A long truck stands on the lane just past the junction; the follower enters the map
        // at its entry behind it, at cruising speed.
        GameObject* standing = Instantiate(Template::Load("NewCars/car_08"), Vec3{1.2f, -0.2f, 0}, -90);
        standing->GetComponent<CarController>()->isStopped = true;
        GameObject* follower = Instantiate(model);
        auto* drive = follower->GetComponent<CarDrive>();
        drive->traffic = Ref<Traffic>(traffic);
        drive->thisPath = straightOn;
        drive->StartRoutine(drive->drive());
        auto* controller = follower->GetComponent<CarController>();
        controller->Speed = controller->optimalSpeed;
        world.RunFrame(1.0 / 60);  // the follower's start: the upgrade's draw
        follower->GetComponent<CarAutoBreak>()->upgradeEnabled = true;

        Run(8);
        EXPECT_TRUE(EventLog::CapturedOfType("accident").empty()) << "the follower drove into the standing car";
        EXPECT_EQ(controller->Speed, 0.0f) << "it stands";
        const float gap = standing->position().x - follower->position().x;
        EXPECT_GT(gap, 0.3f) << "behind the standing car";
        EXPECT_LT(gap, 1.6f) << "close behind it, not far back";

        Destroy(standing);
        Destroy(follower);
        world.RunFrame(1.0 / 60);
        EventLog::StartCapture();
    }
}

}  // namespace
}  // namespace ct::test
