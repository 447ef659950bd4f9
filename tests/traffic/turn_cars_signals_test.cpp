// Turn-signal areas before junctions: which signal a car gets from the paths ahead of it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "traffic/CarController.h"
#include "traffic/CarDrive.h"
#include "traffic/TurnCarsSignals.h"

namespace ct {
namespace {

// A path with nothing but a direction: 1 is left, 2 is right and 0 is straight. Its end points
// stay empty, as these tests look only at the turn.
PathRef Segment(int direction) {
    auto p = std::make_shared<path>();
    p->direction = direction;
    return p;
}

TEST(TurnCarsSignalsTest, LooksAheadDeepLevelPaths) {
    // The search begins after the current path and covers DeepLevel paths; the first turn wins,
    // and no turn gives 0. With the route {0, 0, 0, 2} at stage 0, level 3 looks at indexes 1 to 3
    // and finds the right turn, while level 2 stops at index 2 and switches the signal off. On the
    // last path there is nothing ahead, so the signal is left as it was.
    const struct {
        const char* what;
        bool on;
        int deepLevel;
        std::vector<int> route;
        int pathStage;
        int before, after;
    } cases[] = {
        {"off area", false, 1, {0, 2}, 0, 1, 0},
        {"next path turns left", true, 1, {0, 1}, 0, 0, 1},
        {"next path straight switches off", true, 1, {2, 0}, 0, 2, 0},
        {"last path leaves signals alone", true, 1, {0, 2}, 1, 1, 1},
        {"DeepLevel 0 acts as 1", true, 0, {0, 2}, 0, 0, 2},
        {"third path turns right, DeepLevel 3", true, 3, {0, 0, 0, 2}, 0, 0, 2},
        {"third path turns right, DeepLevel 2", true, 2, {0, 0, 0, 2}, 0, 1, 0},
        {"first turn found wins", true, 3, {0, 1, 2}, 0, 0, 1},
        {"route ends inside the look-ahead", true, 3, {0, 0}, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        GameObject* car = world.CreateObject("car");
        auto* drive = car->AddComponent<CarDrive>();
        auto* controller = car->AddComponent<CarController>();
        for (int d : c.route) drive->thisPath.push_back(Segment(d));
        drive->pathStage = c.pathStage;
        controller->signals = c.before;
        // The collider sits on a child, so the area has to find the drive and controller on the
        // object above it.
        GameObject* body = world.CreateObject("body", car);
        auto* collider = body->AddComponent<BoxCollider>();

        GameObject* area = world.CreateObject("signal area");
        auto* signalsArea = area->AddComponent<TurnCarsSignals>();
        signalsArea->ON = c.on;
        signalsArea->DeepLevel = c.deepLevel;
        // Called directly, so the test needs neither a physics world nor any frames.
        signalsArea->OnTriggerEnter(*collider);
        EXPECT_EQ(controller->signals, c.after);

        // Tutorial cars keep their own signals.
        drive->TutorialCar = true;
        // None of the cases produces 7, so any write to the signal would show.
        controller->signals = 7;
        signalsArea->OnTriggerEnter(*collider);
        EXPECT_EQ(controller->signals, 7);
    }
}

}  // namespace
}  // namespace ct
