// The road network: every path names real waypoints, can be reached from an entry and leads
// on to an exit (a removal area ahead of the route's end, and on a level's map a finish area on
// the way, so that its cars are counted), and no route comes back on itself.
#include "level_check/LevelCheck.h"

#include <functional>
#include <map>
#include <set>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "traffic/CarDestroyer.h"
#include "traffic/CarFinisher.h"
#include "traffic/Traffic.h"

namespace ct::check {

namespace {

template <class T>
std::vector<Area> AreasOf() {
    std::vector<Area> out;
    for (T* c : FindObjectsOfType<T>())
        if (const auto* box = c->gameObject().template GetComponent<BoxCollider>()) out.push_back(Area::Of(*box));
    return out;
}

bool AnyContains(const std::vector<Area>& areas, Vec2 p) {
    for (const Area& a : areas)
        if (a.Contains(p)) return true;
    return false;
}

}  // namespace

void CheckRoutes(const MapUnderCheck& map, Findings& findings) {
    Traffic* traffic = map.root->GetComponent<Traffic>();
    if (!traffic) {
        findings.Add(map.file, map.PathOf(*map.root), "no Traffic: the map has no roads for cars");
        return;
    }
    const std::string where = map.PathOf(traffic->gameObject());
    const auto& paths = traffic->pathsStructured;
    std::map<std::string, std::vector<size_t>> leaving;  // waypoint name -> paths that begin there
    std::vector<bool> valid(paths.size(), false);
    // The load refuses names that are not under the map's own "Waypoints", but the game builds
    // its network from the "Waypoints" it finds by name among the objects in play: another
    // object of that name ahead of the map's own leaves paths and entries without waypoints.
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string& text = i < traffic->paths.size() ? traffic->paths[i] : std::string("?");
        if (!paths[i]->_begin || !paths[i]->_end) {
            findings.Add(map.file, where, "path \"" + text + "\" names a waypoint that does not exist");
            continue;
        }
        valid[i] = true;
        leaving[paths[i]->_begin->name()].push_back(i);
    }
    std::vector<std::string> entries;
    for (size_t i = 0; i < traffic->startPoints.size(); ++i) {
        if (i < traffic->startPointsStructured.size() && traffic->startPointsStructured[i])
            entries.push_back(traffic->startPoints[i]);
        else
            findings.Add(map.file, where, "entry \"" + traffic->startPoints[i] + "\" is no waypoint");
    }
    if (entries.empty()) findings.Add(map.file, where, "no entry: no car ever comes");

    // Every route from every entry, depth first; a waypoint met again on the same route is a cycle.
    std::vector<bool> reached(paths.size(), false);
    std::set<size_t> routeEnds;  // paths whose end begins no path
    std::set<std::string> cycles;
    std::vector<std::string> onRoute;
    std::function<void(const std::string&)> walk = [&](const std::string& at) {
        onRoute.push_back(at);
        for (size_t i : leaving[at]) {
            const std::string next = paths[i]->_end->name();
            if (std::find(onRoute.begin(), onRoute.end(), next) != onRoute.end()) {
                cycles.insert(next);
                continue;
            }
            const bool again = reached[i];
            reached[i] = true;
            if (leaving[next].empty()) routeEnds.insert(i);
            else if (!again) walk(next);
        }
        onRoute.pop_back();
    };
    for (const std::string& entry : entries) walk(entry);
    for (const std::string& w : cycles)
        findings.Add(map.file, where, "routes come back to \"" + w + "\": a car there would drive in circles for ever");
    for (size_t i = 0; i < paths.size(); ++i)
        if (valid[i] && !reached[i])
            findings.Add(map.file, where, "path \"" + traffic->paths[i] + "\" cannot be reached from any entry");

    // Where a route ends, the car drives on in its last heading until a removal area takes it.
    const std::vector<Area> removals = AreasOf<CarDestroyer>(), finishes = AreasOf<CarFinisher>();
    constexpr float kRunOut = 4.0f, kStep = 0.02f;
    for (size_t i : routeEnds) {
        const Curve curve = CurveOf(*paths[i], kStep);
        bool counted = false, removed = false;
        for (Vec2 p : curve.points) counted |= AnyContains(finishes, p);
        for (float s = 0; s <= kRunOut && !removed; s += kStep) {
            const Vec2 p = curve.points.back() + curve.exitHeading * s;
            counted |= AnyContains(finishes, p);
            removed = AnyContains(removals, p);
        }
        const std::string endPath = map.PathOf(*paths[i]->_end);
        const std::string via = " (path \"" + traffic->paths[i] + "\")";
        if (!removed)
            findings.Add(map.file, endPath, "a route ends here" + via + " but no removal area lies ahead: its cars never leave");
        if (!counted && !map.menu)
            findings.Add(map.file, endPath, "a route ends here" + via + " but passes no finish area: its cars are never counted");
    }
}

}  // namespace ct::check
