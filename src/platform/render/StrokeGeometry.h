#pragma once
// Thick lines as triangles: road edges, lane markings and outlines. Corners are mitred, and
// bevelled where a sharp corner would make the mitre spike out, so a line never shows a gap.
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh2D.h"

namespace ct {

class StrokeGeometry {
public:
    // A mitre longer than this many half-widths becomes a bevel.
    static constexpr float kMiterLimit = 4.0f;

    // Appends the triangles of a line of `width` along `points` (butt ends when open).
    static void Build(std::span<const Vec2> points, float width, bool closed, Mesh2D& out);

    // Cuts a line into dashes of length `dash` separated by `gap`, starting `offset` into the
    // pattern. Dashes run on round corners. A dash or gap of 0 or less gives the whole line.
    static std::vector<std::vector<Vec2>> SplitDashes(std::span<const Vec2> points, float dash, float gap,
                                                      float offset = 0);
};

}  // namespace ct
