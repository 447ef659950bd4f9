#include "traffic/CarDrive.h"

#include <cmath>
#include <unordered_set>

#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/scene/ComponentRegistry.h"
#include "traffic/Traffic.h"

namespace ct {

namespace {
// atan2 in double rounded to float, then to degrees in float: the heading the game has always had.
float HeadingDegrees(Vec2 from, Vec2 to) {
    float radians = static_cast<float>(std::atan2(double(to.y - from.y), double(to.x - from.x)));
    return radians * kRad2Deg;
}
}  // namespace

void CarDrive::Register() {
    ComponentRegistry::Instance()
        .Add<CarDrive>("CarDrive")
        .Field("TutorialCar", &CarDrive::TutorialCar)
        .Field("TutorialDestination", &CarDrive::TutorialDestination);
}

void CarDrive::Awake() {
    waypoints = Ref<GameObject>(Find("Waypoints"));
    edges = Ref<GameObject>(Find("Edges"));
    if (GameObject* manager = Find("GameManager")) GM = Ref<GameManager>(manager->GetComponent<GameManager>());
}

void CarDrive::Start() {
    if (TutorialCar) StartRoutine(DriveForTutorial());
}

void CarDrive::Update() {
    // Every frame, so the heading drive() chose holds even after a collision turned the car.
    if (!TutorialCar) FaceHeading(angle - 90.0f);
}

void CarDrive::FaceHeading(float rotationDeg) { gameObject().SetEulerAngles({0, 0, rotationDeg}); }

void CarDrive::ConstructRandomPath(const std::string& source) {
    allpaths = traffic->pathsStructured;

    GameObject* current = nullptr;
    if (source.empty()) {
        const auto& starts = traffic->startPointsStructured;
        // A map without entry points gives an empty route (drive() then removes the car).
        if (!starts.empty()) current = starts[Random::Range(0, static_cast<int>(starts.size()))].get();
    } else {
        current = Traffic::ChildNamed(waypoints.get(), source);
    }

    // A route that comes back to a waypoint would be followed for ever: the network must not
    // have cycles, and if it has one the route ends where it would close.
    std::unordered_set<std::string> visited;
    std::vector<PathRef> candidates;
    while (current) {
        visited.insert(current->name());
        candidates.clear();
        for (const PathRef& p : allpaths)
            if (p->_begin && p->_begin->name() == current->name()) candidates.push_back(p);
        if (candidates.empty()) break;

        const PathRef& chosen = candidates[Random::Range(0, static_cast<int>(candidates.size()))];
        if (chosen->_end && visited.count(chosen->_end->name())) {
            LogLine("CarDrive.ConstructRandomPath() for ", gameObject().name(), ": the road network has a cycle at \"",
                    chosen->_end->name(), "\"; the route ends at \"", current->name(), "\"");
            break;
        }
        thisPath.push_back(chosen);
        current = chosen->_end.get();
    }
}

Vec2 CarDrive::GetAutomaticCorner(Vec2 A, Vec2 B, int direction) {
    if (direction == 0) return B;
    if (direction != 1 && direction != 2) return {0, 0};

    // "Same" when B lies up-right or down-left of A, "opposite" for the other two quadrants;
    // the tests run in this order, so the boundaries fall as the maps were authored.
    bool same;
    if (A.x <= B.x && A.y <= B.y)
        same = true;
    else if (A.x > B.x && A.y <= B.y)
        same = false;
    else if (A.x >= B.x && A.y >= B.y)
        same = true;
    else
        same = false;  // A.x < B.x and A.y > B.y: the only case left

    bool leaveAlongX = (direction == 1) == same;
    return leaveAlongX ? Vec2{B.x, A.y} : Vec2{A.x, B.y};
}

Vec2 CarDrive::QuadraticBezierCurve(Vec2 P0, Vec2 P1, Vec2 P2, float t) {
    const float u = 1.0f - t;
    const Vec2 q0 = P0 * u + P1 * t;
    const Vec2 q1 = P1 * u + P2 * t;
    return q0 * u + q1 * t;
}

Routine CarDrive::drive() {
    if (thisPath.empty()) {
        LogLine("CarDrive.drive() for ", gameObject().name(), " has no path! Car destroyed!");
        Destroy(&gameObject());
        // The removal at the end of this frame ends every routine of the car. Waiting for it,
        // rather than stopping or ending here, keeps the routine alive through its first step:
        // the scheduler cannot yet take a routine that ends inside StartRoutine.
        co_await NextFrame{};
        co_return;
    }

    gameObject().SetPosition(thisPath.front()->_begin->position());
    pathStage = 0;
    BeginSegment();
    Steer();
    // The controller steers after each step of its move; this catches a car that moved
    // otherwise (pushed, or with its controller switched off).
    while (steering_) {
        co_await NextFrame{};
        Steer();
    }
    // Done: the car keeps its last heading until it drives off the map.
}

void CarDrive::BeginSegment() {
    // The route holds its records, so they stay valid for as long as the car drives them.
    const path& segment = *thisPath[static_cast<size_t>(pathStage)];
    segA_ = segment._begin->position().xy();
    segB_ = segment._end->position().xy();
    segC_ = segment.automatic_corner ? GetAutomaticCorner(segA_, segB_, segment.direction) : segment._corner;
    // t is a float on purpose: 91 aim points per path, the last a hair before B.
    t_ = 0.1f;
    steering_ = true;
    NextAim();
}

void CarDrive::NextAim() {
    if (t_ >= 1.0f) {  // this path is done: on to the next one, or the route is done
        if (++pathStage < static_cast<int>(thisPath.size()))
            BeginSegment();
        else
            steering_ = false;
        return;
    }
    aim_ = QuadraticBezierCurve(segA_, segC_, segB_, t_);
    angle = HeadingDegrees(gameObject().position().xy(), aim_);
    FaceHeading(angle - 90.0f);
    t_ += 0.01f;
}

void CarDrive::Steer() {
    // A car already within reach turns to the next aim point at once.
    while (steering_ && Vec2::Distance(gameObject().position().xy(), aim_) <= kReach) NextAim();
}

Routine CarDrive::DriveForTutorial() {
    const Vec2 start = gameObject().position().xy();
    const float heading = HeadingDegrees(start, TutorialDestination->position().xy());
    FaceHeading(heading - 90.0f);
    const Vec2 forward = Vec2{1, 0}.Rotated(heading);
    while (true) {
        if (!TutorialDestination) co_return;  // the lesson's map went away
        const Vec2 toGo = TutorialDestination->position().xy() - gameObject().position().xy();
        // Arrived, or driven past it in one long frame: the destination is behind the car.
        if (toGo.Length() <= kReach || Vec2::Dot(toGo, forward) < 0) {
            Destroy(&gameObject());
            co_await NextFrame{};  // ended by the removal (see drive)
            co_return;
        }
        co_await NextFrame{};
    }
}

}  // namespace ct
