/*
 * Checks triangulation by geometry instead of against a fixed list of triangles, so any valid
 * split of a polygon passes. Triangulate returns indices into the given points, three per
 * triangle. For each shape the triangles' areas are added up and compared with the polygon's own
 * area, while an even-odd test on each centroid catches triangles that lie outside. Degenerate
 * shapes are tested apart, for an empty or bounded result.
 */
#include "platform/render/PolygonTriangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ct {

namespace {

// Half the absolute cross product of two sides, so the winding of the triangle does not matter:
// (0,0), (1,0), (0,1) gives 0.5.
float TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
}

// Even-odd point-in-polygon.
bool Inside(const std::vector<Vec2>& poly, Vec2 p) {
    bool in = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        // Only an edge whose ends lie on different sides of p's height can count, which also keeps
        // the division below from meeting a horizontal edge and dividing by zero.
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
            in = !in;
    }
    return in;
}

}  // namespace

struct PolygonCase {
    const char* what;
    std::vector<Vec2> points;
};

TEST(PolygonTriangulatorTest, TrianglesCoverExactlyThePolygon) {
    const PolygonCase cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}},
        {"square ccw", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"square cw", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {"concave L", {{-2, -2}, {2, -2}, {2, 0}, {0, 0}, {0, 2}, {-2, 2}}},
        {"U shape", {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"straight points on an edge", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"arrow", {{0, 0}, {2, 1}, {4, 0}, {2, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> tris = PolygonTriangulator::Triangulate(c.points);
        ASSERT_EQ(tris.size() % 3, 0u);
        float area = 0;
        for (size_t t = 0; t < tris.size(); t += 3) {
            Vec2 a = c.points[tris[t]], b = c.points[tris[t + 1]], d = c.points[tris[t + 2]];
            area += TriangleArea(a, b, d);
            // Every triangle lies inside: its centroid does (no fill across a concave notch).
            EXPECT_TRUE(Inside(c.points, (a + b + d) / 3.0f));
        }
        // The table holds both windings, so the sign is dropped. The concave L, for example, must
        // come to 8 + 4 = 12.
        EXPECT_NEAR(area, std::fabs(PolygonTriangulator::SignedArea(c.points)), 1e-4f);
    }
}

TEST(PolygonTriangulatorTest, DegenerateInputGivesNoTrianglesAndNeverHangs) {
    EXPECT_TRUE(PolygonTriangulator::Triangulate(std::vector<Vec2>{}).empty());
    EXPECT_TRUE(PolygonTriangulator::Triangulate(std::vector<Vec2>{{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(PolygonTriangulator::Triangulate(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}).empty());
    // A bow tie crosses itself: some triangles, and the call returns.
    std::vector<Vec2> bowTie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    // Four points give at most two triangles, which is six indices; how many come out of a
    // crossing outline is left open.
    EXPECT_LE(PolygonTriangulator::Triangulate(bowTie).size(), 6u);
}

}  // namespace ct
