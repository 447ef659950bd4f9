// The view: every finish area lies where the player sees it (inside the camera's view and
// below the HUD's top panel), and every entry close enough to the view that its cars show at
// once (within one car length of its edge).
#include "level_check/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "traffic/CarFinisher.h"
#include "traffic/Traffic.h"

namespace ct::check {

void CheckView(const MapUnderCheck& map, const Setting& setting, Findings& findings) {
    const Vec2 half = setting.viewHalf;
    std::ostringstream view;
    view.precision(2);
    view << std::fixed << "the view is x " << -half.x << " to " << half.x << ", y " << -half.y << " to " << half.y
         << ", the HUD covers it above y " << setting.playTop;
    if (!map.menu) {
        for (CarFinisher* f : FindObjectsOfType<CarFinisher>()) {
            const auto* box = f->gameObject().GetComponent<BoxCollider>();
            if (!box) continue;
            const Area a = Area::Of(*box);
            bool inside = true;
            for (Vec2 c : a.corners)
                inside &= std::fabs(c.x) <= half.x && c.y >= -half.y && c.y <= setting.playTop;
            if (!inside) {
                std::ostringstream s;
                s.precision(2);
                s << std::fixed << "the finish area at (" << a.Centre().x << ", " << a.Centre().y
                  << ") is not all in sight, so the player never sees its cars counted (" << view.str() << ")";
                findings.Add(map.file, map.PathOf(f->gameObject()), s.str());
            }
        }
    }
    float carLength = 0;
    for (const CarModel& m : setting.models) carLength = std::max(carLength, m.length);
    if (const Traffic* traffic = map.root->GetComponent<Traffic>()) {
        for (const Ref<GameObject>& entry : traffic->startPointsStructured) {
            if (!entry) continue;  // reported with the routes
            const Vec2 p = entry->position().xy();
            const float out = std::hypot(std::max(0.0f, std::fabs(p.x) - half.x), std::max(0.0f, std::fabs(p.y) - half.y));
            if (out > carLength) {
                std::ostringstream s;
                s.precision(2);
                s << std::fixed << "the entry at (" << p.x << ", " << p.y << ") lies " << out
                  << " outside the view, more than a car's length (" << carLength << "): its cars come out of nowhere late ("
                  << view.str() << ")";
                findings.Add(map.file, map.PathOf(*entry), s.str());
            }
        }
    }
}

}  // namespace ct::check
