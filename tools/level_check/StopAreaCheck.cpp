// Stop signs and lights: a stop area is long enough for every car model to brake to a stand
// inside it after the player's tap, every stop area and red-light area has its stop line, and a
// car waiting at a stop line does not stand on a zebra crossing.
#include "level_check/LevelCheck.h"

#include <algorithm>
#include <sstream>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "rules/RedlightTrigger.h"
#include "rules/StopSignTrigger.h"
#include "traffic/RoadSurface.h"
#include "traffic/Traffic.h"

namespace ct::check {

namespace {

bool HasStopLine(const Area& area, const std::vector<Vec2>& lines) {
    for (Vec2 c : lines)
        if (area.Contains(c, 0.1f)) return true;
    return false;
}

}  // namespace

void CheckStopAreas(const MapUnderCheck& map, const Setting& setting, Findings& findings) {
    std::vector<Vec2> lines;  // centres of the stop lines, world space
    if (const auto* surface = map.root->GetComponent<RoadSurface>())
        for (const RoadSurface::Marking& m : surface->markings)
            if (m.kind == "stop_line") lines.push_back(map.root->WorldMatrix().Apply(m.center));
    std::vector<Curve> curves;
    if (const Traffic* traffic = map.root->GetComponent<Traffic>())
        for (const PathRef& p : traffic->pathsStructured)
            if (p->_begin && p->_end) curves.push_back(CurveOf(*p));

    // The model that needs the longest way to stop once tapped.
    const CarModel* slowest = nullptr;
    float needed = 0;
    for (const CarModel& m : setting.models) {
        const float way = BrakingDistance(m.speed, m.timeToBreak) + m.speed * kReactionSeconds;
        if (way > needed) needed = way, slowest = &m;
    }
    for (StopSignTrigger* stop : FindObjectsOfType<StopSignTrigger>()) {
        const std::string where = map.PathOf(stop->gameObject());
        const auto* box = stop->gameObject().GetComponent<BoxCollider>();
        if (!box) continue;
        const Area area = Area::Of(*box);
        if (!HasStopLine(area, lines)) findings.Add(map.file, where, "no stop line is drawn at the stop area");
        // The longest stretch of a route inside the area.
        float longest = 0;
        for (const Curve& c : curves) {
            float inside = 0;
            for (size_t i = 0; i + 1 < c.points.size(); ++i)
                if (area.Contains(c.points[i]) && area.Contains(c.points[i + 1]))
                    inside += Vec2::Distance(c.points[i], c.points[i + 1]);
            longest = std::max(longest, inside);
        }
        if (longest <= 0) {
            findings.Add(map.file, where, "no route runs through the stop area");
        } else if (slowest && longest < needed) {
            std::ostringstream s;
            s.precision(2);
            s << std::fixed << "a car drives " << longest << " through the stop area, but " << slowest->name
              << " needs " << needed << " to come to a stand after the player's tap";
            findings.Add(map.file, where, s.str());
        }
    }
    // A car waiting at a line: the longest model, its front at the line, on the line's lane.
    float carLength = 0;
    for (const CarModel& m : setting.models) carLength = std::max(carLength, m.length);
    if (const auto* surface = map.root->GetComponent<RoadSurface>()) {
        const Affine2D frame = map.root->WorldMatrix();
        for (size_t i = 0; i < surface->markings.size(); ++i) {
            const RoadSurface::Marking& line = surface->markings[i];
            if (line.kind != "stop_line") continue;
            // Local +y is the way the cars drive; the waiting car is behind the line.
            const Vec2 back = Vec2{0, -(line.size.y + carLength) / 2}.Rotated(line.rotation);
            Quad waiting = RectQuad(line.center + back, {line.size.x, carLength}, line.rotation);
            for (Vec2& p : waiting) p = frame.Apply(p);
            for (const RoadSurface::Crossing& zebra : surface->crossings) {
                Quad z = RectQuad(zebra.center, zebra.size, zebra.rotation);
                for (Vec2& p : z) p = frame.Apply(p);
                if (!QuadsOverlap(waiting, z)) continue;
                std::ostringstream s;
                s.precision(2);
                s << std::fixed << "markings[" << i << "]: a car waiting at the stop line at (" << line.center.x << ", "
                  << line.center.y << ") stands on the zebra at (" << zebra.center.x << ", " << zebra.center.y
                  << "): put the line before the zebra";
                findings.Add(map.file, map.PathOf(*map.root), s.str());
            }
        }
    }
    for (RedlightTrigger* red : FindObjectsOfType<RedlightTrigger>()) {
        const auto* box = red->gameObject().GetComponent<BoxCollider>();
        if (box && !HasStopLine(Area::Of(*box), lines))
            findings.Add(map.file, map.PathOf(red->gameObject()), "no stop line is drawn at the light");
    }
}

}  // namespace ct::check
