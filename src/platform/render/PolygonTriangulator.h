#pragma once
// Splits a simple polygon (convex or concave, either winding) into triangles by ear clipping,
// for filled road surfaces, islands and markers.
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace ct {

class PolygonTriangulator {
public:
    // Indices into `polygon`, three per triangle. Fewer than 3 points give none. A polygon that
    // crosses itself still gives triangles covering its points (a fan of what is left), never a hang.
    static std::vector<int> Triangulate(std::span<const Vec2> polygon);

    // Positive for counter-clockwise points (world y up).
    static float SignedArea(std::span<const Vec2> polygon);
};

}  // namespace ct
