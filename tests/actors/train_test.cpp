// Trains: the run across the map, a misspelled direction, braking after a hit until made to
// go again, and clearing the cars a train hit.
#include <gtest/gtest.h>

#include "actors/Train.h"
#include "rules/RulesFixture.h"

namespace ct::test {
namespace {

// Builds a train with no waiting time, runs the world frame by frame and recognises the bounds of
// a run by the log lines "start" and "end". Capture therefore has to be on before the first frame,
// and a test that runs several trains restarts it for a fresh count. Hits come either from a
// hand-made collision or from real physics contact; both end up in the train's list of hit cars,
// which also drives the clearing test.
class TrainTest : public RulesFixture {
protected:
    void SetUp() override {
        RulesFixture::SetUp();
        Log::StartCapture();
    }

    // A train that leaves at once and runs from x = -20.
    Train* MakeTrain(const std::string& direction) {
        GameObject* root = world.CreateObject("train");
        root->AddComponent<Rigidbody>()->mass = 1000;
        // The collider sits on a child of the body, and it has to stay the first child, because
        // the hit test fetches it from the front of the root's children.
        GameObject* box = world.CreateObject("locomotive", root);
        box->SetTag("Train");
        box->SetLayer(static_cast<int>(Layer::Train));
        box->AddComponent<BoxCollider>()->SetSize({2, 0.4f});
        warning = world.CreateObject("warning");
        // The warning starts hidden, so seeing it active later proves that the train switched it
        // on.
        warning->SetActive(false);
        auto* train = root->AddComponent<Train>();
        train->initialPosition = {-20, 0};
        train->direction = direction;
        train->min_cooldown = train->max_cooldown = 0;
        train->warning = warning;
        return train;
    }

    // Counts whole lines equal to the text, so a longer message that merely contains "start" or
    // "end" is not counted.
    static int Logged(const std::string& line) {
        int n = 0;
        for (const std::string& l : Log::Captured()) n += l == line;
        return n;
    }

    // Points to the warning of the train made last; the next MakeTrain overwrites it, so a test
    // that wants the old one gone must destroy it first.
    GameObject* warning = nullptr;
};

// The way is 40 units at 0.5 per second, hence 80 s; the loop gives up at 90 s.
TEST_F(TrainTest, RunFromMinus20To20TakesEightySeconds) {
    Train* train = MakeTrain("LEFT-RIGHT");
    const double dt = 0.02;
    double startedAt = -1, endedAt = -1;
    bool warnedThroughout = true;
    for (double t = 0; t < 90 && endedAt < 0; t += dt) {
        world.RunFrame(dt);
        if (startedAt < 0 && Logged("start") == 1) startedAt = t;
        if (Logged("end") == 1) endedAt = t;
        // The end is noted before this check, so the frame in which the train hides its warning is
        // not counted against it.
        if (startedAt >= 0 && endedAt < 0) warnedThroughout &= warning->activeSelf();
    }
    EXPECT_TRUE(warnedThroughout) << "the warning shows for the whole run";
    EXPECT_FALSE(warning->activeSelf()) << "and goes with its end";
    ASSERT_GE(startedAt, 0);
    ASSERT_GE(endedAt, 0);
    EXPECT_NEAR(endedAt - startedAt, 80.0, 0.05);
    EXPECT_NEAR(train->gameObject().localPosition().x, 20.0f, 0.02f);
}

// The value in final_x is the goal on whichever axis the train moves: for TOP-DOWN it is y = -1,
// while x must stay 3. Two units take about 200 frames, well inside the limit of 400.
TEST_F(TrainTest, EachDirectionRunsAlongItsAxisToItsEnd) {
    const struct {
        const char* direction;
        Vec2 from;
        float end;
        Vec2 to;
    } runs[] = {
        {"LEFT-RIGHT", {-1, 3}, 1, {1, 3}},
        {"RIGHT-LEFT", {1, 3}, -1, {-1, 3}},
        {"TOP-DOWN", {3, 1}, -1, {3, -1}},
        {"DOWN-TOP", {3, -1}, 1, {3, 1}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.direction);
        Train* train = MakeTrain(run.direction);
        train->initialPosition = run.from;
        train->final_x = run.end;
        // Restarting the capture drops the previous run's "end", which would otherwise stop the
        // loop before its first frame.
        Log::StartCapture();
        for (int frame = 0; frame < 400 && Logged("end") == 0; ++frame) world.RunFrame(0.02);
        ASSERT_EQ(Logged("end"), 1);
        const Vec2 at = train->gameObject().localPosition().xy();
        EXPECT_NEAR(at.x, run.to.x, 0.02f);
        EXPECT_NEAR(at.y, run.to.y, 0.02f);
        world.Destroy(&train->gameObject());
        // The warning is not a child of the train, so it does not go with it.
        world.Destroy(warning);
        world.RunFrame(0.02);
    }
}

// The underscore matches none of the four directions. With no waiting time the runs may repeat
// within the second, hence "at least one".
TEST_F(TrainTest, MisspelledDirectionStartsAndEndsRunsButNeverMoves) {
    Train* train = MakeTrain("LEFT_RIGHT");
    EventLog::StartCapture();
    Run(1);
    EXPECT_GE(Logged("start"), 1);
    EXPECT_GE(EventLog::CapturedOfType("train_start").size(), 1u);
    EXPECT_GE(EventLog::CapturedOfType("train_end").size(), 1u);
    EXPECT_GE(Logged("end"), 1);
    EXPECT_FLOAT_EQ(train->gameObject().localPosition().x, -20.0f);
}

TEST_F(TrainTest, HitStopsTheTrainUntilItIsMadeToGo) {
    Train* train = MakeTrain("LEFT-RIGHT");
    GameObject& self = train->gameObject();
    Run(2);
    auto car = MakeCar("hit", {30, 5});  // far away: the hit is reported by hand
    Collision hit;
    hit.collider = car.body;
    // The car is the collider that was met and the locomotive box is the train's own side.
    hit.otherCollider = self.children().front()->GetComponent<BoxCollider>();
    hit.contacts = {{-19, 0}};
    train->OnCollisionEnter(hit);
    ASSERT_EQ(train->hitCars.size(), 1u);
    EXPECT_EQ(train->hitCars.front().get(), &car.body->gameObject());

    double stoppedAfter = -1;
    for (double t = 0; t < 2 && stoppedAfter < 0; t += 1.0 / 60) {
        world.RunFrame(1.0 / 60);
        if (train->speed <= 0) stoppedAfter = t;
    }
    ASSERT_GE(stoppedAfter, 0);
    // Braking from 0.5 at 0.75 per second takes about 0.67 s.
    EXPECT_NEAR(stoppedAfter, 0.5 / 0.75, 0.05);
    const float stoppedAt = self.localPosition().x;
    Run(20);
    EXPECT_FLOAT_EQ(self.localPosition().x, stoppedAt);

    train->StartRoutine(train->ForceSpeedUp());
    Run(1.1);
    EXPECT_FALSE(train->slow);
    EXPECT_NEAR(train->speed, 0.5f, 0.02f);
    EXPECT_GT(self.localPosition().x, stoppedAt) << "the run goes on from where it stopped";
    // Even at full speed 1.1 s would cover 0.55, so gathering speed from rest must cover less than
    // 0.5; a single "start" shows it is still the same run.
    EXPECT_LT(self.localPosition().x, stoppedAt + 0.5f);
    EXPECT_EQ(Logged("start"), 1);
}

TEST_F(TrainTest, ClearHitsRemovesTheHitCarsOnce) {
    Train* train = MakeTrain("LEFT-RIGHT");
    auto hit = MakeCar("hit", {0, 5});
    auto other = MakeCar("other", {3, 5});
    Ref<GameObject> hitRoot(hit.root), otherRoot(other.root);
    train->hitCars.emplace_back(&hit.body->gameObject());
    train->ClearHits();
    EXPECT_EQ(hit.controller->removedBy, "train");
    Run(0.1);
    EXPECT_FALSE(hitRoot) << "the whole car goes, not only its body";
    // The list still holds the entry of the destroyed car, so a second call has to cope with a
    // reference to nothing and leave the other car alone.
    train->ClearHits();
    Run(0.1);
    EXPECT_TRUE(otherRoot);
    EXPECT_EQ(train->hitCars.size(), 1u);
}

// The front of the train starts at -2 and the car stands at 0, so at speed 2 they meet after about
// one second of the three.
TEST_F(TrainTest, RealContactWithACarOnTheTrack) {
    Train* train = MakeTrain("LEFT-RIGHT");
    train->initialPosition = {-3, 0};
    train->optimalSpeed = 2;
    auto car = MakeCar("stuck", {0, 0});
    car.controller->SetEnabled(false);
    Run(3);
    ASSERT_FALSE(train->hitCars.empty());
    EXPECT_EQ(train->hitCars.front().get(), &car.body->gameObject());
    EXPECT_TRUE(train->slow);
}

}  // namespace
}  // namespace ct::test
