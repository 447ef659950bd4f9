// The level checker: every shipped map and car model passes, and each thing the rules rely on,
// broken in a copy of a shipped map, is reported naming the map's file and the object.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "level_check/LevelCheck.h"
#include "platform/scene/Template.h"
#include "support/TempAssets.h"

namespace ct::test {
namespace {

using check::Findings;

// The child of a map node at a path of names ("traffic_lights_A/light_E").
Json& Node(Json& node, const std::string& path) {
    // A pointer, because it moves down one level per name. For "traffic_lights_A/light_E" the
    // first slash is at 16, so the first name is the 16 characters before it and the second starts
    // at 17; no further slash makes that the last name.
    Json* at = &node;
    size_t from = 0;
    while (from <= path.size()) {
        const size_t slash = path.find('/', from);
        const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        Json* next = nullptr;
        // The loop does not stop at a match, so of several children with the same name the last
        // one is taken.
        for (Json& child : (*at)["children"])
            if (child.value("name", "") == name) next = &child;
        // Throwing makes a case fail when its map no longer has the node, instead of quietly
        // editing nothing.
        if (!next) throw std::runtime_error("no node " + path);
        at = next;
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    return *at;
}
// Finds the first component of this type on the node itself, not on its children. The result
// refers into the map, so assigning through it edits the copy in place; adding to the same
// component list may leave it dangling.
Json& Component(Json& node, const std::string& type) {
    for (Json& c : node["components"])
        if (c.value("type", "") == type) return c;
    throw std::runtime_error("no component " + type);
}

// One way to break a shipped map and the finding it must lead to. The edit is a plain function
// pointer, so the lambdas in the table cannot capture anything and have to find their nodes
// through the map they are given.
struct Broken {
    const char* what;
    const char* map;
    void (*breakIt)(Json& map);
    // Matched as the start of the finding's object, so "" accepts any object, as the errors raised
    // while loading need.
    const char* object;   // the finding's object
    const char* problem;  // a part of its problem
};

const Broken kBroken[] = {
    {"a light of the first group authored red", "map_02",
     [](Json& m) { Component(Node(m, "traffic_lights_A/light_E"), "TrafficLight")["initialColor"] = 2; },
     "map_02/traffic_lights_A/light_E", "authored red (initialColor) but it is in group 0"},
    {"a light left out of the controller's groups", "map_02",
     [](Json& m) { Component(Node(m, "traffic_lights_A"), "TrafficLightSystem")["tlight_group"] = {0}; },
     "map_02/traffic_lights_A/light_W", "authored green (initialColor) but it is in group -1"},
    {"a controller whose first group does not exist", "map_02",
     [](Json& m) { Component(Node(m, "traffic_lights_A"), "TrafficLightSystem")["first_green_group"] = 5; },
     "map_02/traffic_lights_A", "first_green_group 5 is none of its 2 groups"},
    {"a warning that hides itself before the train has passed", "map_08",
     [](Json& m) {
         // Adds a track that is on at 0 s and off at 8 s, which is where the 8.0 s in the expected
         // problem comes from.
         Component(Node(m, "train_warning"), "Animation")["clips"][0]["tracks"].push_back(
             Json{{"target", "."}, {"property", "active"}, {"keys", Json::array({Json::array({0, 1}), Json::array({8, 0})})}});
     },
     "map_08/train_warning", "the warning is gone 8.0 s into a run, but the train's cars block the road from"},
    {"a train whose direction is none of the four", "map_08",
     [](Json& m) { Component(Node(m, "train"), "Train")["direction"] = "LEFT_RIGHT"; }, "map_08/train",
     "direction \"LEFT_RIGHT\" is none of LEFT-RIGHT, RIGHT-LEFT, TOP-DOWN, DOWN-TOP: it never moves"},
    {"a train whose run ends on the road", "map_08",
     [](Json& m) { Component(Node(m, "train"), "Train")["final_x"] = 0.5; }, "map_08/train",
     "with a car of the train still on the road"},
    // Refused when the map is loaded (a DataError, reported without an object).
    {"a path naming no waypoint", "map_01",
     [](Json& m) { Component(m, "Traffic")["paths"].push_back("AE_out0,Nowhere,AUT,0"); }, "",
     "components[0].paths[12]: no waypoint 'Nowhere' under \"Waypoints\""},
    {"an entry naming no waypoint", "map_01", [](Json& m) { Component(m, "Traffic")["startPoints"].push_back("Nowhere"); },
     "", "components[0].startPoints[4]: no waypoint 'Nowhere' under \"Waypoints\""},
    // The game finds a map's network by name among the objects in play, the load under the map
    // itself: another "Waypoints" ahead of the map's own passes the load but leaves every path
    // of the game's network without its waypoints.
    {"a second \"Waypoints\" ahead of the map's own", "map_01",
     [](Json& m) { m["children"].insert(m["children"].begin(), Json{{"name", "decor"}, {"children", {{{"name", "Waypoints"}}}}}); },
     "map_01", "names a waypoint that does not exist"},
    {"a path no entry reaches", "map_01",
     [](Json& m) {
         // The waypoint is added along with the path, because a path naming a missing waypoint is
         // already refused at load, as in the "Nowhere" case, and would not get as far as the rule
         // about entries.
         Node(m, "Waypoints")["children"].push_back(Json{{"name", "lonely"}, {"position", {1.5, 1.5}}});
         Component(m, "Traffic")["paths"].push_back("lonely,N_out0,AUT,0");
     },
     "map_01", "path \"lonely,N_out0,AUT,0\" cannot be reached from any entry"},
    {"a route that ends heading nowhere", "map_01",
     [](Json& m) {
         // Here the new waypoint is the end of the path, not its start as with "lonely", so the
         // rule under test is the one about where a route leads.
         Node(m, "Waypoints")["children"].push_back(Json{{"name", "ditch"}, {"position", {0.6, -2.5}}});
         Component(m, "Traffic")["paths"].push_back("AE_out0,ditch,AUT,0");
     },
     "map_01/Waypoints/ditch", "no removal area lies ahead"},
    {"a route that ends past no finish area", "map_01",
     [](Json& m) {
         Json& areas = Node(m, "areas")["children"];
         for (auto it = areas.begin(); it != areas.end(); ++it)
             if ((*it)["name"] == "finish_E_out0") {
                 areas.erase(it);
                 // Erasing invalidates the iterator, so the loop has to end here. If no area had
                 // the name, nothing would be erased and the case would fail for want of its
                 // finding.
                 break;
             }
     },
     "map_01/Waypoints/E_out0", "passes no finish area: its cars are never counted"},
    {"a route that comes back on itself", "map_01",
     [](Json& m) { Component(m, "Traffic")["paths"].push_back("AE_out0,AW_in0,AUT,0"); }, "map_01",
     "routes come back to \"AW_in0\""},
    {"a speed zone too weak to be felt", "map_05",
     [](Json& m) { Component(Node(m, "speed_zones/bonus_S"), "CarSpeedBonus")["bonusSpeed"] = 0.2; },
     "map_05/speed_zones/bonus_S", "gives a boost of 0.20, too small to be felt: the fastest car (car_12"},
    {"a speed zone not drawn", "map_05", [](Json& m) { Component(m, "RoadSurface")["markings"] = Json::array(); },
     "map_05/speed_zones/boost_N", "no chevrons on the road over the zone"},
    {"a finish area under the HUD", "map_01", [](Json& m) { Node(m, "areas/finish_N_out0")["position"] = {0.2, 4.35}; },
     "map_01/areas/finish_N_out0/area", "is not all in sight"},
    {"an entry far outside the view", "map_01", [](Json& m) { Node(m, "Waypoints/N_in")["position"] = {0.2, -7.5}; },
     "map_01/Waypoints/N_in", "outside the view, more than a car's length"},
    {"a stop area too short to stop in", "map_03",
     [](Json& m) { Component(Node(m, "stop_signs_A/stop_area_N"), "BoxCollider")["size"] = {0.36, 0.4}; },
     "map_03/stop_signs_A/stop_area_N", "through the stop area, but car_"},
    {"a stop sign without its line", "map_03", [](Json& m) { Component(m, "RoadSurface")["markings"] = Json::array(); },
     "map_03/stop_signs_A/stop_area_S", "no stop line is drawn at the stop area"},
    {"a stop line behind a zebra", "map_02",
     [](Json& m) {
         // Turned by 90 degrees, the zebra takes up 0.42 along x, from -1.21 to -0.79, and 0.8
         // along y. The stop line at x -0.64 lies just past it, so a car waiting there has its
         // body over the zebra.
         Component(m, "RoadSurface")["crossings"].push_back(
             Json{{"center", {-1.0, 0}}, {"size", {0.8, 0.42}}, {"rotation", 90}});
     },
     "map_02", "a car waiting at the stop line at (-0.64, -0.20) stands on the zebra at (-1.00, 0.00)"},
    {"a light without its line", "map_02", [](Json& m) { Component(m, "RoadSurface")["markings"] = Json::array(); },
     "map_02/traffic_lights_A/light_N/redlight_area", "no stop line is drawn at the light"},
};

class LevelCheckTest : public ::testing::Test {
protected:
    // Loaded on first use and shared by the rows of the broken-map test. Findings from this load
    // are dropped here, since the test of the shipped maps loads the setting itself and reports
    // them.
    static const check::Setting& Setting() {
        static Findings ignored;
        static const check::Setting s = check::LoadSetting(ignored);
        return s;
    }
};

TEST_F(LevelCheckTest, EveryShippedMapAndCarModelPasses) {
    Findings findings;
    const check::Setting setting = check::LoadSetting(findings);
    // A fixed count, so that models missing from the load cannot pass merely because there was
    // nothing to check. It has to be changed when a car model is added or removed.
    EXPECT_EQ(setting.models.size(), 12u);
    check::CheckCarModels(setting, findings);
    for (const TemplateRef& map : Template::LoadAll("maps")) check::CheckMap(map->assetPath(), setting, findings);
    // One failure per finding, so a single run lists everything that is wrong in all maps and
    // models.
    for (const auto& f : findings.items) ADD_FAILURE() << f.file << ": " << f.object << ": " << f.problem;
    // The table's case of a finish area under the HUD relies on this edge: it sets the area to y
    // 4.35, above 4.17. A panel of another height may call for another position there.
    EXPECT_NEAR(setting.playTop, 4.17f, 0.01f) << "the HUD's top panel covers the view above it";
    EXPECT_NEAR(setting.viewHalf.x, 3.0f, 0.01f);
}

TEST_F(LevelCheckTest, EachBrokenRuleIsReportedWithItsMapAndObject) {
    TempDir dir;
    for (const Broken& b : kBroken) {
        SCOPED_TRACE(b.what);
        // A copy of its own, so the edit does not reach the loaded template, from which the next
        // row for the same map starts again.
        Json map = Template::Load(std::string("maps/") + b.map)->data();
        b.breakIt(map);
        const std::string file = (dir.path() / (std::string(b.map) + ".json")).string();
        // The unnamed stream closes at the end of this statement, so the whole map is on disk
        // before the checker opens it. Rows for the same map overwrite one file in turn.
        std::ofstream(file) << map.dump(1);
        Findings findings;
        check::CheckMap(file, Setting(), findings);
        bool found = false;
        for (const auto& f : findings.items) {
            EXPECT_EQ(f.file, file);
            // Object and problem must match in the same finding. The object alone can be too
            // loose: "map_08/train" is also the start of "map_08/train_warning", and the problem
            // text tells them apart. Further findings are allowed, since one edit may break
            // several rules, but each must name this file.
            found |= f.object.rfind(b.object, 0) == 0 && f.problem.find(b.problem) != std::string::npos;
        }
        EXPECT_TRUE(found) << "expected " << b.object << ": ..." << b.problem << "; got " << findings.items.size()
                           << " finding(s)" << (findings.items.empty() ? "" : ", first: " + findings.items[0].object +
                                                                                   ": " + findings.items[0].problem);
    }
}

TEST_F(LevelCheckTest, ACarModelWhoseSensorEndsShortOfItsBrakingIsReported) {
    // Filled by hand rather than loaded, so the result does not depend on the shipped car models.
    check::Setting setting;
    // car_12 as it was: 1.6 units per second, 0.65 s to stop, a sensor 0.33 past the bumper.
    setting.models.push_back({"car_12", "assets/NewCars/car_12.json", 1.6f, 0.65f, 0.54f, 0.33f});
    // The model that must pass. Braking takes half of speed times stopping time: 0.9 * 0.8 / 2 =
    // 0.36, within its sensor's 0.55. For car_12 it is 1.6 * 0.65 / 2 = 0.52, more than its 0.33.
    setting.models.push_back({"car_01", "assets/NewCars/car_01.json", 0.9f, 0.8f, 0.43f, 0.55f});
    Findings findings;
    check::CheckCarModels(setting, findings);
    // Exactly one finding shows that car_01 was accepted too. It is an ASSERT because the lines
    // below read the first item, which an empty list does not have.
    ASSERT_EQ(findings.items.size(), 1u);
    EXPECT_EQ(findings.items[0].file, "assets/NewCars/car_12.json");
    EXPECT_EQ(findings.items[0].object, "car_12");
    EXPECT_NE(findings.items[0].problem.find("the sensor reaches 0.33 past the front bumper, but braking from 1.60 takes 0.52"),
              std::string::npos)
        << findings.items[0].problem;
}

}  // namespace
}  // namespace ct::test
