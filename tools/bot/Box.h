#pragma once
// An oriented rectangle in the world: how the bot thinks of a car, a person's next step, a
// train carriage or a rule's area.
#include <cmath>

#include "platform/core/Math.h"

namespace ct::bot {

struct Box {
    Vec2 center;
    Vec2 axis{0, 1};   // unit vector along the box's length (a car's heading)
    Vec2 half{0, 0};   // half width (across axis), half length (along axis)

    Vec2 side() const { return {axis.y, -axis.x}; }
    Box Grown(float across, float along) const { return {center, axis, {half.x + across, half.y + along}}; }
    Box Moved(Vec2 by) const { return {center + by, axis, half}; }
    // The four corners, for boxes made from a collider.
    static Box FromCorners(const Vec2 corners[4]);
};

// Separating-axis test of two oriented rectangles.
bool Overlap(const Box& a, const Box& b);
bool Contains(const Box& b, Vec2 p);
// A segment from `from` along `dir` (unit) for `length` touches the box.
bool RayHits(Vec2 from, Vec2 dir, float length, const Box& b);

}  // namespace ct::bot
