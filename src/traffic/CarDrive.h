#pragma once
// Chooses a car's route through its map's road network and steers the car along it: every
// path is a quadratic Bezier curve from its begin waypoint through a corner to its end
// waypoint, and the car is turned towards aim points along that curve. It never moves the
// car; the CarController pushes it forward along its heading (local +y) and asks it to steer
// after every step of the move, so that a long frame, driven as several short steps, turns
// the car where its route turns. Tutorial cars head straight for a destination instead and
// vanish on arrival.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "traffic/Path.h"

namespace ct {

class Traffic;
class GameManager;

class CarDrive : public Component {
public:
    Ref<Traffic> traffic;                 // set by the spawner before the route is built
    std::vector<PathRef> thisPath;        // the route, in driving order
    Ref<GameObject> waypoints;            // "Waypoints", found when created
    Ref<GameObject> edges;                // "Edges", found when created
    int pathStage = 0;                    // index in thisPath of the path being driven
    bool TutorialCar = false;
    Ref<GameObject> TutorialDestination;
    float angle = 0;                      // heading in degrees: 0 along +x, 90 along +y
    std::vector<PathRef> allpaths;        // the map's paths, taken when the route is built
    Vec2 endP{};
    Ref<GameObject> edge;

    // How close the car must come to an aim point before it turns towards the next one.
    static constexpr float kReach = 0.05f;

    static void Register();

    void Awake() override;
    void Start() override;
    void Update() override;

    // Chains paths from `source` (a waypoint name, or "" for a random entry point) until it
    // reaches a waypoint where no path begins.
    void ConstructRandomPath(const std::string& source);
    Routine drive();
    Routine DriveForTutorial();
    // Turns the car towards the next aim point for as long as it is within reach of the
    // current one. The controller calls it after each step of its move; drive() every frame.
    void Steer();

    static Vec2 GetAutomaticCorner(Vec2 A, Vec2 B, int direction);
    static Vec2 QuadraticBezierCurve(Vec2 P0, Vec2 P1, Vec2 P2, float t);

private:
    void FaceHeading(float headingDeg);
    void BeginSegment();  // the path at pathStage: its ends and corner, the first aim point
    void NextAim();       // the next aim point along the route, or the end of the route

    // The steering state of drive(): the path being driven, its curve and the aim point.
    bool steering_ = false;
    Vec2 segA_{}, segB_{}, segC_{};
    float t_ = 0;
    Vec2 aim_{};

    Ref<GameManager> GM;                  // "GameManager", when that object exists
    Vec2 BezierInitialPosition{};
    path currentPath;
};

}  // namespace ct
