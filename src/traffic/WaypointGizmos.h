#pragma once
// An authoring aid that maps carry on their "Waypoints" object: the map editor shows a blue
// dot at each waypoint. The running game draws nothing for it.
#include "platform/core/Component.h"

namespace ct {

class WaypointGizmos : public Component {
public:
    static constexpr float kDotRadius = 0.05f;
    static void Register();
};

}  // namespace ct
