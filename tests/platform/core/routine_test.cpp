// Routine timing: the first step runs inside the start call, waits follow the game clock
// and stand still at time scale 0, stops destroy the routine's locals, a routine may stop
// its own component's routines, and routines end with their object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace ct {
namespace {

// Its routines leave a trace in log and count themselves in alive, which lets a test tell a
// routine that is merely suspended from one that has ended or been destroyed.
struct Probe : Component {
    std::vector<std::string> log;
    int alive = 0;  // locals alive inside routines
    // Lives in the coroutine's frame, so the count drops both when the body runs to its end and
    // when the routine is destroyed while suspended.
    struct Local {
        Probe* p;
        explicit Local(Probe* probe) : p(probe) { ++p->alive; }
        ~Local() { --p->alive; }
    };

    Routine Steps() {
        Local guard(this);
        log.push_back("first");
        co_await NextFrame{};
        log.push_back("second");
        co_await NextFrame{};
        log.push_back("third");
    }
    Routine Waits(double seconds) {
        Local guard(this);
        co_await WaitSeconds{seconds};
        log.push_back("woke");
    }
    // Has no way out of its loop, so its guard is released only when something destroys the
    // suspended routine.
    Routine Forever() {
        Local guard(this);
        for (;;) co_await NextFrame{};
    }
    // Holds no Local, so in a test that runs it alive counts the other routines only.
    Routine StopsEverything() {
        co_await NextFrame{};
        log.push_back("stopping");
        StopAllRoutines();
        log.push_back("after stop");  // still runs: the stop is applied when this step returns
        co_await NextFrame{};
        log.push_back("never");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { probe = world.CreateObject("probe")->AddComponent<Probe>(); }
    void Frame(double dt = 1.0 / 60) { world.RunFrame(dt); }
    World world;
    Probe* probe = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    probe->StartRoutine(probe->Steps());
    EXPECT_EQ(probe->log, (std::vector<std::string>{"first"}));
    Frame();
    EXPECT_EQ(probe->log.back(), "second");
    Frame();
    EXPECT_EQ(probe->log.back(), "third");
    // The body runs off its end in the same step that logs "third", so the routine is gone without
    // another frame.
    EXPECT_EQ(probe->runningRoutineCount(), 0);
    EXPECT_EQ(probe->alive, 0);
}

TEST_F(RoutineTest, RoutinesResumeAfterFrameStepsInStartOrder) {
    struct Order : Component {
        std::vector<std::string>* out = nullptr;
        std::string name;
        void Update() override { out->push_back(name + ".Update"); }
        Routine Tick() {
            for (;;) {
                co_await NextFrame{};
                out->push_back(name + ".routine");
            }
        }
    };
    std::vector<std::string> out;
    // b is created first but a's routine is started first. The two orders differ on purpose: the
    // expected list shows updates going b, a and routines going a, b, with both updates before
    // either routine. Starting Tick logs nothing, since its first step stops at the wait.
    auto* b = world.CreateObject("b")->AddComponent<Order>();
    auto* a = world.CreateObject("a")->AddComponent<Order>();
    a->out = b->out = &out;
    a->name = "a";
    b->name = "b";
    a->StartRoutine(a->Tick());
    b->StartRoutine(b->Tick());
    Frame();
    EXPECT_EQ(out, (std::vector<std::string>{"b.Update", "a.Update", "a.routine", "b.routine"}));
}

TEST_F(RoutineTest, WaitSecondsFollowsGameTimeAndStandsStillAtTimeScaleZero) {
    probe->StartRoutine(probe->Waits(1.0));
    for (int i = 0; i < 59; ++i) Frame();
    EXPECT_TRUE(probe->log.empty());
    Frame();  // the 60th frame of 1/60 s completes one second
    EXPECT_EQ(probe->log, (std::vector<std::string>{"woke"}));

    probe->log.clear();
    probe->StartRoutine(probe->Waits(0.5));
    world.time().SetTimeScale(0);
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_TRUE(probe->log.empty()) << "paused: ten seconds of real time are no game time";
    world.time().SetTimeScale(1);
    // None of the 0.5 s was used up during the pause, and 30 frames of 1/60 s are just enough to
    // cover it.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(probe->log, (std::vector<std::string>{"woke"}));
}

TEST_F(RoutineTest, FrameTimeIsCappedAndScaled) {
    // A frame of 2 s counts as 1/3 s. The 0.1 s frame below is under that cap and is only halved,
    // to 0.05, and time() adds up these adjusted steps, not the real ones.
    Frame(2.0);
    EXPECT_NEAR(world.time().deltaTime(), 1.0 / 3.0, 1e-9);
    world.time().SetTimeScale(0.5);
    Frame(0.1);
    EXPECT_NEAR(world.time().deltaTime(), 0.05, 1e-9);
    EXPECT_NEAR(world.time().time(), 1.0 / 3.0 + 0.05, 1e-9);
}

TEST_F(RoutineTest, StoppingDestroysLocals) {
    RoutineHandle h = probe->StartRoutine(probe->Forever());
    probe->StartRoutine(probe->Forever());
    EXPECT_EQ(probe->alive, 2);
    // Both stops in this test come from outside any routine step, so the locals go during the call
    // itself, with no frame in between.
    probe->StopRoutine(h);
    EXPECT_EQ(probe->alive, 1);
    EXPECT_FALSE(h);
    probe->StopAllRoutines();
    EXPECT_EQ(probe->alive, 0);
    EXPECT_EQ(probe->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, RoutineMayStopItsOwnComponentsRoutines) {
    probe->StartRoutine(probe->Forever());
    probe->StartRoutine(probe->StopsEverything());
    Frame();
    // Were the stop lost, this second frame would resume the routine after its last wait and log
    // "never".
    Frame();
    EXPECT_EQ(probe->log, (std::vector<std::string>{"stopping", "after stop"}));
    EXPECT_EQ(probe->alive, 0);
    EXPECT_EQ(probe->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, SwitchedOffComponentKeepsItsRoutines) {
    probe->StartRoutine(probe->Steps());
    // "first" was logged by the start call, so the two frames below must bring the other two
    // entries. Disabling the component, unlike deactivating its object, ends nothing.
    probe->SetEnabled(false);
    Frame();
    Frame();
    EXPECT_EQ(probe->log.back(), "third");
}

TEST_F(RoutineTest, DeactivationAndRemovalEndRoutines) {
    probe->StartRoutine(probe->Forever());
    probe->gameObject().SetActive(false);
    EXPECT_EQ(probe->alive, 0);
    // A refused start shows as an empty handle, so a caller can test the result.
    EXPECT_FALSE(probe->StartRoutine(probe->Forever())) << "nothing starts on an inactive object";
    probe->gameObject().SetActive(true);
    probe->StartRoutine(probe->Forever());
    world.Destroy(&probe->gameObject());
    Frame();
    // The component went with its object at the end of the frame, so probe no longer points to
    // anything and the test asks the world by name instead of reading alive.
    EXPECT_EQ(world.Find("probe"), nullptr);
}

TEST_F(RoutineTest, WaitUntilAndDelayedCalls) {
    struct Waiter : Component {
        bool flag = false;
        int fired = 0;
        Routine Wait() {
            // The condition reads flag through this each time it is checked, so a change made
            // between frames is seen in the next one.
            co_await WaitUntil{[this] { return flag; }};
            ++fired;
        }
    };
    auto* w = world.CreateObject("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Wait());
    Frame();
    EXPECT_EQ(w->fired, 0);
    w->flag = true;
    Frame();
    EXPECT_EQ(w->fired, 1);

    int calls = 0;
    w->Invoke([&] { ++calls; }, 2.0);
    // 2 s is 120 frames of 1/60 s: 119 must leave the call waiting and one more must make it.
    for (int i = 0; i < 119; ++i) Frame();
    EXPECT_EQ(calls, 0);
    Frame();
    EXPECT_EQ(calls, 1);
    w->Invoke([&] { ++calls; }, 0.5);
    world.Destroy(&w->gameObject());
    // The delay is 30 frames, so 60 would be ample for the call if it had outlived its component.
    // w must not be used from here on.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(calls, 1) << "a removed component's delayed calls are dropped";
}

}  // namespace
}  // namespace ct
