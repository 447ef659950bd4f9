// The maps with people and trains load with every reference resolved, and come alive:
// people walk out of the view's edges onto the pavements, the train runs its track.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/PhysicsWorldFixture.h"

#include "actors/Pedestrian.h"
#include "actors/PedestrianAnimation.h"
#include "actors/PedestrianNode.h"
#include "actors/PedestrianTraffic.h"
#include "actors/RedlightDependent.h"
#include "actors/Train.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/EventLog.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Template.h"
#include "rules/CarPenalty.h"
#include "traffic/CarController.h"
#include "traffic/RoadSurface.h"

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
    EventLog::StartCapture();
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

    // Every walk over a zebra is an event at each kerb: from one kerb node to the one opposite.
    Run(40);
    const auto starts = EventLog::CapturedOfType("crossing_start");
    const auto ends = EventLog::CapturedOfType("crossing_end");
    ASSERT_GE(starts.size(), 2u);
    for (const Json& s : starts) {
        const std::string from = s["from"], to = s["to"];
        EXPECT_NE(from.find("_kerb_"), std::string::npos) << from;
        EXPECT_EQ(from.substr(0, 2), to.substr(0, 2)) << from << " -> " << to << ": over its own arm";
        EXPECT_NE(from, to);
    }
    for (const Json& e : ends) {
        const auto start = std::find_if(starts.begin(), starts.end(), [&](const Json& s) {
            return s["person"] == e["person"] && s["to"] == e["at"] && s["t"] < e["t"];
        });
        EXPECT_NE(start, starts.end()) << e.dump();
    }
    EXPECT_GE(ends.size() + 3, starts.size()) << "a few may still be on their way";
}

TEST_F(ActorMapsTest, TrainRunsTheRailwayMap) {
    Log::StartCapture();
    Instantiate(Template::Load("maps/map_08"));
    auto trains = FindObjectsOfType<Train>();
    ASSERT_EQ(trains.size(), 1u);
    Run(17);
    EXPECT_TRUE(Log::CapturedContains("start"));
    EXPECT_GT(Vec2::Distance(trains[0]->gameObject().localPosition().xy(), trains[0]->initialPosition), 0.5f);
}

// The way map 8's train runs (a unit vector along its track).
Vec2 RunOf(const Train& train) {
    if (train.direction == "DOWN-TOP") return {0, 1};
    if (train.direction == "TOP-DOWN") return {0, -1};
    return train.direction == "LEFT-RIGHT" ? Vec2{1, 0} : Vec2{-1, 0};
}

// Where the railway of map 8 crosses its road: the asphalt's band along the track, measured
// along the way the train runs.
struct Band {
    float low, high;
};
Band RoadAcrossTrack(GameObject& map, Vec2 run) {
    auto* surface = map.GetComponent<RoadSurface>();
    for (const RoadSurface::Road& road : surface->roads) {
        const Vec2 a = road.points.front(), b = road.points.back();
        // A straight road at right angles to the track.
        if (road.points.size() != 2 || std::abs(Vec2::Dot((b - a).Normalized(), run)) > 0.01f) continue;
        const float at = Vec2::Dot(a, run);
        return {at - road.width / 2, at + road.width / 2};
    }
    ADD_FAILURE() << "no road across the track";
    return {0, 0};
}

TEST_F(ActorMapsTest, TrainWarningShowsFromTheStartUntilTheRearHasLeftTheRoad) {
    EventLog::StartCapture();
    GameObject* map = Instantiate(Template::Load("maps/map_08"));
    ASSERT_TRUE(map);
    Train* train = FindObjectsOfType<Train>().front();
    const Vec2 run = RunOf(*train);
    const Band road = RoadAcrossTrack(*map, run);
    GameObject* warning = train->warning.get();
    ASSERT_TRUE(warning);
    bool started = false, blocked = false, leftRoad = false;
    for (int frame = 0; frame < 60 * 60 && !leftRoad; ++frame) {
        world.RunFrame(1.0 / 60);
        if (!started) {
            started = !EventLog::CapturedOfType("train_start").empty();
            if (started) EXPECT_TRUE(warning->activeInHierarchy()) << "the warning comes with the start";
            continue;
        }
        // Is any car of the train on the asphalt?
        bool onRoad = false;
        for (GameObject* car : train->gameObject().children()) {
            auto* box = car->GetComponent<BoxCollider>();
            const float at = Vec2::Dot(car->position().xy(), run), half = box->GetSize().y / 2;
            onRoad |= at + half > road.low && at - half < road.high;
        }
        blocked |= onRoad;
        leftRoad = blocked && !onRoad;
        ASSERT_TRUE(warning->activeInHierarchy() || leftRoad) << "warning gone at frame " << frame;
    }
    ASSERT_TRUE(leftRoad) << "the train never crossed the road";

    // Seen at a glance: every signal is at least half a unit tall (45 pixels in a 540-wide window).
    ASSERT_FALSE(warning->children().empty());
    for (GameObject* signal : warning->children()) {
        auto* sprite = signal->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(sprite);
        EXPECT_GE(sprite->LocalSize().y * signal->lossyScale().y, 0.5f) << signal->name();
    }
}

TEST_F(ActorMapsTest, CarHitByTheTrainStaysInViewWithItsCrashMarker) {
    EventLog::StartCapture();
    Instantiate(Template::Load("maps/map_08"));
    Train* train = FindObjectsOfType<Train>().front();
    const Vec2 run = RunOf(*train);
    // A car standing on the crossing of the north-south road, heading north on its lane.
    ASSERT_EQ(run.y, 0.0f) << "map 8's track runs along x";
    GameObject* car = Instantiate(Template::Load("NewCars/car_01"), Vec3{0.2f, train->initialPosition.y, 0}, 0);
    car->GetComponent<CarController>()->isStopped = true;
    for (int frame = 0; frame < 45 * 60 && EventLog::CapturedOfType("accident").empty(); ++frame)
        world.RunFrame(1.0 / 60);
    ASSERT_FALSE(EventLog::CapturedOfType("accident").empty()) << "the train never hit the car";
    ASSERT_FALSE(EventLog::CapturedOfType("train_hit").empty());
    EXPECT_EQ(EventLog::CapturedOfType("train_hit").front()["car"], car->name());
    Run(2);
    // Shoved aside, not flung out of the map: the player sees the wreck and its marker.
    const Vec3 at = car->position();
    EXPECT_LT(std::abs(at.x), 3.0f);
    EXPECT_LT(std::abs(at.y), 4.0f);
    // The train shoves along its right: off the track, to the side.
    const Vec2 right = train->gameObject().right();
    EXPECT_GT(Vec2::Dot(at.xy() - Vec2{0.2f, train->initialPosition.y}, right), 0.1f) << "pushed off the track to the side";
    auto* penalty = car->GetComponent<CarPenalty>();
    ASSERT_TRUE(penalty->activeCircle);
    EXPECT_LT(Vec2::Distance(penalty->activeCircle->position().xy(), at.xy()), 0.1f);
}

}  // namespace
}  // namespace ct::test
