#pragma once
// The level checker: loads a map with the templates it uses, as the game does, and reports
// every place where its data breaks what the rules rely on. Each finding names the map's file,
// the object and the problem. Run by build/tools/level_check (and by ./test on every map).
#include <array>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace ct {
class GameObject;
class BoxCollider;
struct path;
}  // namespace ct

namespace ct::check {

struct Finding {
    std::string file;     // "assets/maps/map_02.json"
    std::string object;   // "map_02/traffic_lights/light_E"
    std::string problem;
};

class Findings {
public:
    void Add(std::string file, std::string object, std::string problem) {
        items.push_back({std::move(file), std::move(object), std::move(problem)});
    }
    std::vector<Finding> items;
};

// One car model as the rules see it, measured from its template after it has started.
struct CarModel {
    std::string name, file;
    float speed = 0;          // optimalSpeed, units per second
    float timeToBreak = 0;    // seconds from cruising speed to a stand
    float length = 0;         // the solid body along the heading
    float sensorReach = 0;    // how far the sensor sees past the front bumper
};

// What the game around the maps fixes: the car models and the view.
struct Setting {
    std::vector<CarModel> models;
    Vec2 viewHalf{3, 5.333f};  // the camera's half extent around its centre (0, 0)
    float playTop = 4.17f;     // the HUD's top panel covers the view above this y
};

// The shared arithmetic of the rules, also used by tools/make_car_templates.py.
// A car brakes from speed v to a stand in t seconds at an even rate: v t / 2 units.
float BrakingDistance(float speed, float timeToBreak);
// The sensor's report comes after a physics step and the brake reads it a frame later; a car
// also drives on a moment after the player's tap. This much driving is allowed for.
constexpr float kReactionSeconds = 0.1f;
// Two cars that stand one behind the other keep at least this much between their bumpers.
constexpr float kStandingGap = 0.05f;
// A speed zone must make the fastest car model at least this share faster.
constexpr float kFeltShare = 0.25f;

// The map under check, instantiated in a world of its own.
struct MapUnderCheck {
    std::string file;
    GameObject* root = nullptr;
    bool menu = false;        // the menu's decorative map: nothing is counted there
    std::string PathOf(const GameObject& object) const;
};

// A convex quad in world space, and whether two of them overlap (more than touch).
using Quad = std::array<Vec2, 4>;
bool QuadsOverlap(const Quad& a, const Quad& b);
// A rectangle: centre, size and rotation in degrees, through a map-local to world placement.
Quad RectQuad(Vec2 centre, Vec2 size, float rotationDeg);

// A trigger area's box in world space.
struct Area {
    Vec2 corners[4];
    static Area Of(const BoxCollider& box);
    bool Contains(Vec2 p, float slack = 0) const;
    Vec2 Centre() const;
};

// The setting: every car model of assets/NewCars (each checked too), the view and the HUD.
Setting LoadSetting(Findings& findings);
void CheckCarModels(const Setting& setting, Findings& findings);

// Every check of one map; `assetPath` is "maps/map_02", or a JSON file outside the assets.
void CheckMap(const std::string& assetPath, const Setting& setting, Findings& findings);

// The checks, one family each (their own files).
void CheckLights(const MapUnderCheck& map, Findings& findings);
void CheckTrains(const MapUnderCheck& map, Findings& findings);
void CheckRoutes(const MapUnderCheck& map, Findings& findings);
void CheckSpeedZones(const MapUnderCheck& map, const Setting& setting, Findings& findings);
void CheckView(const MapUnderCheck& map, const Setting& setting, Findings& findings);
void CheckStopAreas(const MapUnderCheck& map, const Setting& setting, Findings& findings);

// The curve a car drives along one path of the map, sampled about every `step` units, begin
// and end included, and the heading it leaves the path's end with (a unit vector).
struct Curve {
    std::vector<Vec2> points;
    Vec2 exitHeading;
};
Curve CurveOf(const ct::path& p, float step = 0.02f);

}  // namespace ct::check
