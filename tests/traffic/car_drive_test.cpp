// Car routes and steering: the corner rule, the curve, random route choice, and driving a
// car along its route with a stand-in for the controller that pushes it forward.
#include <gtest/gtest.h>

#include <cmath>

#include "RoadFixture.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"

namespace ct::test {
namespace {

// Moves its car forward along its heading at a fixed pace, as the controller would.
class StandInMover : public Component {
public:
    // Distance per frame, not per second, so the tests below can count travel in frames. Setting
    // it to 0 makes the car stand still while its steering routine goes on running.
    float perFrame = 0.05f;
    // The push is along the car's own y axis, so a car with rotation 0 moves up the map. That is
    // why the tests expect rotationZ to be the heading angle minus 90.
    void Update() override { gameObject().TranslateSelf({0, perFrame}); }
};

// One row of the corner table: a path from a to b, the direction number given with it, and the
// corner point expected between them.
struct CornerCase {
    Vec2 a, b;
    int direction;
    Vec2 corner;
};

// For directions 1 and 2 the corner takes x from one end and y from the other. Direction 1 bends
// left and 2 bends right, so which end gives x depends on the quadrant of B seen from A. From
// (0,0) to (2,2), direction 1 goes right and then up through (2,0); to (-2,2) it goes up and then
// left through (0,2).
TEST(CarDriveCorner, RuleTable) {
    const CornerCase cases[] = {
        {{0, 0}, {2, 2}, 1, {2, 0}},   {{0, 0}, {2, 2}, 2, {0, 2}},
        {{0, 0}, {-2, 2}, 1, {0, 2}},  {{0, 0}, {-2, 2}, 2, {-2, 0}},
        {{0, 0}, {2, -2}, 1, {0, -2}}, {{0, 0}, {2, -2}, 2, {2, 0}},
        {{0, 0}, {-2, -2}, 1, {-2, 0}}, {{0, 0}, {-2, -2}, 2, {0, -2}},
        {{0, 0}, {0, 5}, 1, {0, 0}},   // equal x: class same, the corner is A
        {{0, 0}, {0, 5}, 2, {0, 5}},
        {{1, 1}, {4, 3}, 0, {4, 3}},   // straight: the corner is B
        {{1, 1}, {4, 3}, 3, {0, 0}},   // unknown direction
        {{1, 1}, {4, 3}, -1, {0, 0}},
    };
    for (const auto& c : cases) {
        // All rows share one expectation line, so the trace is what tells which row failed.
        SCOPED_TRACE(testing::Message() << "A=(" << c.a.x << "," << c.a.y << ") B=(" << c.b.x << "," << c.b.y
                                        << ") direction " << c.direction);
        EXPECT_EQ(CarDrive::GetAutomaticCorner(c.a, c.b, c.direction), c.corner);
    }
}

TEST(CarDriveCurve, MidpointAndEnds) {
    // At t = 0.5 the weights are 1/4, 1/2 and 1/4: x = 0 + 1 + 0.5 = 1.5 and y = 0 + 0 + 0.5 =
    // 0.5. The curve is pulled towards the corner (2,0) without touching it.
    EXPECT_EQ(CarDrive::QuadraticBezierCurve({0, 0}, {2, 0}, {2, 2}, 0.5f), Vec2(1.5f, 0.5f));
    EXPECT_EQ(CarDrive::QuadraticBezierCurve({0, 0}, {2, 0}, {2, 2}, 0.0f), Vec2(0, 0));
    EXPECT_EQ(CarDrive::QuadraticBezierCurve({0, 0}, {2, 0}, {2, 2}, 1.0f), Vec2(2, 2));
}

class CarDriveTest : public RoadFixture {
protected:
    // The car gets its traffic but no route. A test must call ConstructRandomPath() and then start
    // drive() itself; the world owns the object behind the returned pointer.
    CarDrive* MakeCar(Traffic* traffic, const std::string& name = "car") {
        GameObject* car = world.CreateObject(name);
        auto* drive = car->AddComponent<CarDrive>();
        drive->traffic = Ref<Traffic>(traffic);
        return drive;
    }
};

TEST_F(CarDriveTest, ForkBranchesDrawnAboutEquallyOften) {
    // S forks into L or R; L goes on to E. Routes end where no path begins.
    Traffic* traffic = BuildMap({{"S", {0, 0}}, {"L", {-1, 1}}, {"R", {1, 1}}, {"E", {-1, 3}}},
                                {"S,L,AUT,1", "S,R,AUT,2", "L,E,0,0"}, {"S"});
    CarDrive* drive = MakeCar(traffic);
    // A fixed seed gives the same draws on each run, so the share of left turns below cannot vary
    // by chance.
    Random::Seed(12345);
    int left = 0;
    const int runs = 2000;
    for (int i = 0; i < runs; ++i) {
        // The route of the previous run is dropped first, so the sizes checked below belong to
        // this run alone.
        drive->thisPath.clear();
        // S is the map's single entry point, so both the empty name and "S" have to start there
        // and the fork is drawn in either case.
        drive->ConstructRandomPath(i % 2 ? "" : "S");  // a random entry point and a named one
        ASSERT_FALSE(drive->thisPath.empty());
        if (drive->thisPath[0]->_end->name() == "L") {
            ++left;
            ASSERT_EQ(drive->thisPath.size(), 2u);
            EXPECT_EQ(drive->thisPath[1]->_end->name(), "E");
        } else {
            // No path begins at R, so a route that turns right ends after one path.
            ASSERT_EQ(drive->thisPath.size(), 1u);
        }
    }
    // The limits are 800 and 1200 of 2000 runs. An even draw strays about 22 from 1000, so these
    // bounds catch a biased choice and not ordinary scatter.
    EXPECT_GT(left, runs * 40 / 100);
    EXPECT_LT(left, runs * 60 / 100);
    // Still the three paths of the map after 2000 routes: building a route must not add to this
    // list.
    EXPECT_EQ(drive->allpaths.size(), 3u);
}

TEST_F(CarDriveTest, CycleInNetworkEndsRouteWithLogLine) {
    Traffic* traffic = BuildMap({{"A", {0, 0}}, {"B", {0, 1}}, {"C", {1, 1}}}, {"A,B,0,0", "B,C,AUT,2", "C,A,0,0"});
    CarDrive* drive = MakeCar(traffic, "car3");
    Log::StartCapture();
    drive->ConstructRandomPath("A");
    auto lines = Log::StopCapture();
    // C,A would lead back to the start, so the route stops at A,B and B,C. This must be an ASSERT
    // because the next line indexes the second path.
    ASSERT_EQ(drive->thisPath.size(), 2u) << "the path that would close the loop is left out";
    EXPECT_EQ(drive->thisPath[1]->_end->name(), "C");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("CarDrive.ConstructRandomPath() for car3"), std::string::npos) << lines[0];
}

TEST_F(CarDriveTest, NoRouteLogsAndRemovesCar) {
    Traffic* traffic = BuildMap({{"S", {0, 0}}, {"Dead", {3, 3}}, {"E", {0, 2}}}, {"S,E,0,0"});
    struct Case {
        // Three ways to have no route: a waypoint where no path begins, a name that is not on the
        // map, and a random start with no entry point to pick.
        const char* source;
    } cases[] = {{"Dead"}, {"Unknown"}, {""}};  // "" on a map without entry points
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        CarDrive* drive = MakeCar(traffic, "car7");
        // The Ref turns false once the object is gone. The raw drive pointer must not be used
        // after the frame that removes the car.
        Ref<GameObject> car(&drive->gameObject());
        drive->ConstructRandomPath(c.source);
        EXPECT_TRUE(drive->thisPath.empty());
        // Capture starts after the route was built, so the single line counted here comes from
        // drive().
        Log::StartCapture();
        drive->StartRoutine(drive->drive());
        auto lines = Log::StopCapture();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "CarDrive.drive() for car7 has no path! Car destroyed!");
        Frame();
        EXPECT_FALSE(car) << "the car is removed at the end of the frame";
    }
}

TEST_F(CarDriveTest, DrivesAnLShapedRouteToItsEnd) {
    // Up from S to M, then a right turn to E: leave M going up, arrive at E going right.
    Traffic* traffic = BuildMap({{"S", {0, -1}}, {"M", {0, 1}}, {"E", {1, 2}}}, {"S,M,0,0", "M,E,AUT,2"}, {"S"});
    CarDrive* drive = MakeCar(traffic);
    GameObject& car = drive->gameObject();
    car.AddComponent<StandInMover>();
    drive->ConstructRandomPath("");
    ASSERT_EQ(drive->thisPath.size(), 2u);
    drive->StartRoutine(drive->drive());
    // No frame has run yet: StartRoutine() carries out the routine up to its first wait, which
    // already places and aims the car.
    EXPECT_EQ(car.position().xy(), Vec2(0, -1)) << "placed at the first waypoint at once";
    EXPECT_NEAR(drive->angle, 90, 1e-3) << "first aim point is straight up";

    float worstStraightDrift = 0;
    int frames = 0;
    // The route is about 3.6 units long, some 73 frames at 0.05 each. The cap of 2000 turns a
    // routine that never ends into a failure instead of a hang.
    while (drive->runningRoutineCount() > 0 && frames < 2000) {
        Frame();
        ++frames;
        Vec2 p = car.position().xy();
        // While pathStage is 0 the car is on S to M, which lies on x = 0, so |x| is its distance
        // from the line.
        if (drive->pathStage == 0) worstStraightDrift = std::max(worstStraightDrift, std::fabs(p.x));
        EXPECT_NEAR(car.rotationZ(), drive->angle - 90, 1e-3) << "rotation follows the heading every frame";
    }
    ASSERT_LT(frames, 2000) << "the drive never finished";
    // pathStage has moved past both paths of the route, indices 0 and 1.
    EXPECT_EQ(drive->pathStage, 2);
    EXPECT_LT(worstStraightDrift, 1e-3) << "the straight path keeps the car on its line";
    EXPECT_LT(Vec2::Distance(car.position().xy(), {1, 2}), 0.1f) << "the route ends at E";
    EXPECT_NEAR(drive->angle, 0, 10) << "arriving at E heading right";

    // After the route the car keeps its last heading.
    float last = drive->angle;
    // The mover goes on pushing the car after the routine has ended, so a heading still being
    // steered would show up here.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(drive->angle, last);
}

TEST_F(CarDriveTest, CarDrivenByItsControllerFollowsItsRouteAtAnyFrameTime) {
    // A cruising car through a right turn, its frames as short as a steady 60 per second and as
    // long as the longest frame the clock gives (a stall of a third of a second and more).
    const Vec2 S{0, -2}, M{0, 0}, E{2, 2};
    const Vec2 corner = CarDrive::GetAutomaticCorner(M, E, 2);
    std::vector<Vec2> route;  // the curves the car must keep to, densely sampled
    for (int i = 0; i <= 400; ++i) route.push_back(S + (M - S) * (i / 400.0f));
    for (int i = 0; i <= 400; ++i) route.push_back(CarDrive::QuadraticBezierCurve(M, corner, E, i / 400.0f));
    // The car may be past E when the routine ends, so the reference line runs one more unit east
    // and a small overshoot is not taken for drift.
    for (int i = 0; i <= 100; ++i) route.push_back(E + Vec2{i / 100.0f, 0});  // then on in its last heading
    // Distance to the nearest sample. The samples lie about 0.01 or less apart, which is fine
    // enough for the limit of 0.06 below.
    auto offRoute = [&](Vec2 p) {
        float best = 1e9f;
        for (Vec2 q : route) best = std::min(best, Vec2::Distance(p, q));
        return best;
    };
    for (double frameTime : {1.0 / 60, 1.0 / 3}) {
        SCOPED_TRACE(frameTime);
        Traffic* traffic = BuildMap({{"S", S}, {"M", M}, {"E", E}}, {"S,M,0,0", "M,E,AUT,2"}, {"S"});
        CarDrive* drive = MakeCar(traffic);
        GameObject& car = drive->gameObject();
        world.CreateObject("body", &car)->AddComponent<BoxCollider>()->SetSize({0.23f, 0.5f});
        auto* controller = car.AddComponent<CarController>();
        // Both the target and the current speed are set, so the car cruises from the first frame
        // instead of having to speed up.
        controller->optimalSpeed = 1.0f;
        controller->Speed = 1.0f;
        controller->isStopped = false;
        drive->ConstructRandomPath("S");
        drive->StartRoutine(drive->drive());
        float worst = 0;
        int frames = 0;
        // The cap is 20 simulated seconds, whatever the frame time: 1200 short frames or 60 long
        // ones.
        while (drive->runningRoutineCount() > 0 && frames * frameTime < 20) {
            world.RunFrame(frameTime);
            ++frames;
            worst = std::max(worst, offRoute(car.position().xy()));
        }
        EXPECT_EQ(drive->pathStage, 2) << "the route was driven to its end";
        EXPECT_LT(worst, 0.06f) << "never further from the route than the steering's reach";
        EXPECT_LT(Vec2::Distance(car.position().xy(), E), 0.4f) << "and no further";
        EXPECT_NEAR(drive->angle, 0, 10) << "leaving the turn heading east";
        // Car and map are removed at the end of the frame run below, so the next frame time builds
        // its own S, M and E in a cleared world.
        Destroy(&car);
        Destroy(map);
        Frame();
    }
}

TEST_F(CarDriveTest, StoppedCarKeepsItsAimPoint) {
    Traffic* traffic = BuildMap({{"S", {0, 0}}, {"E", {0, 2}}}, {"S,E,0,0"});
    CarDrive* drive = MakeCar(traffic);
    auto* mover = drive->gameObject().AddComponent<StandInMover>();
    mover->perFrame = 0;
    drive->ConstructRandomPath("S");
    drive->StartRoutine(drive->drive());
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(drive->pathStage, 0);
    EXPECT_EQ(drive->gameObject().position().xy(), Vec2(0, 0));
    // The routine is still running, neither finished nor moved on to a later path: progress
    // depends on the car's position, not on elapsed time.
    EXPECT_EQ(drive->runningRoutineCount(), 1) << "steering waits for the car";
}

TEST_F(CarDriveTest, TutorialCarHeadsForDestinationAndVanishesThere) {
    GameObject* destination = world.CreateObject("destination");
    destination->SetPosition({0.03f, 0.02f, 0});
    GameObject* nearCar = world.CreateObject("near");
    auto* nearDrive = nearCar->AddComponent<CarDrive>();
    // A tutorial car needs no route and no started routine; the flag and the destination are set
    // before its first frame.
    nearDrive->TutorialCar = true;
    nearDrive->TutorialDestination = Ref<GameObject>(destination);
    Ref<GameObject> nearRef(nearCar);

    GameObject* farCar = world.CreateObject("far");
    // Same y as the destination, so the heading is exactly along +x and the expected rotation is 0
    // - 90 = -90.
    farCar->SetPosition({-2, 0.02f, 0});
    auto* farDrive = farCar->AddComponent<CarDrive>();
    farDrive->TutorialCar = true;
    farDrive->TutorialDestination = Ref<GameObject>(destination);
    farCar->AddComponent<StandInMover>();
    Ref<GameObject> farRef(farCar);

    Frame();
    EXPECT_FALSE(nearRef) << "a tutorial car starting within reach is removed on its first frame";
    ASSERT_TRUE(farRef);
    EXPECT_NEAR(farCar->rotationZ(), -90, 1e-3) << "heading along +x";
    EXPECT_EQ(farDrive->angle, 0) << "the tutorial heading does not touch angle";

    int frames = 0;
    while (farRef && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(farRef) << "removed on arrival";
    // 2.03 / 0.05 is about 40.6 frames. The tolerance covers the frame already run above and the
    // reach at which the car counts as arrived.
    EXPECT_NEAR(frames, 40, 3);  // 2.03 units at 0.05 per frame
}

}  // namespace
}  // namespace ct::test
