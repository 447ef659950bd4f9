#pragma once
// One directed path of a map's road network: from one waypoint to another, bending left,
// right or not at all. Built once by the map's Traffic and shared, read-only, by every car
// whose route uses it.
#include <cstdint>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace ct {

struct path {
    Ref<GameObject> _begin;   // waypoint where the path starts
    Ref<GameObject> _end;     // waypoint where it ends
    Vec2 _corner{0, 0};       // the named corner point's position; (0, 0) when none is named
    // Cars turn through a corner computed from the end points and `direction`; every path
    // built from a path string has this set, so a named corner is stored but never steers.
    bool automatic_corner = true;
    int32_t direction = 0;    // 0 straight, 1 left turn, 2 right turn
};

// Paths are shared by the network and the routes of its cars and never change once built.
using PathRef = std::shared_ptr<const path>;

}  // namespace ct
