/*
 * Checks the triangles built for a stroked line and the pieces a dash pattern cuts it into. Meshes
 * are judged by the area they cover, not by their vertices: probe points just inside and outside
 * the expected edge are tested against the triangles. Dashes are judged by their number and their
 * length along the line. A mesh reused for another shape is cleared first, so old triangles cannot
 * answer for new ones.
 */
#include "platform/render/StrokeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ct {

namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// A point is inside a triangle unless it lies left of one edge and right of another. This works
// for either winding, and a point exactly on an edge counts as covered.
bool Covered(const Mesh2D& mesh, Vec2 p) {
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        Vec2 a = mesh.points[mesh.indices[t]], b = mesh.points[mesh.indices[t + 1]],
             c = mesh.points[mesh.indices[t + 2]];
        float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
        bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0, hasPos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(hasNeg && hasPos)) return true;
    }
    return false;
}

float Extent(const Mesh2D& mesh) {
    float m = 0;
    for (Vec2 p : mesh.points) m = std::max({m, std::fabs(p.x), std::fabs(p.y)});
    return m;
}

}  // namespace

TEST(StrokeGeometryTest, CornersAreJoinedWithoutGaps) {
    Mesh2D mesh;
    // Half the width is 0.2, so the full mitre ends at (0.2, -0.2). The probe at (0.15, -0.15)
    // lies beyond both segments and beyond a plain bevel, so only the mitre covers it.
    StrokeGeometry::Build(std::vector<Vec2>{{-2, 0}, {0, 0}, {0, 2}}, 0.4f, false, mesh);
    EXPECT_TRUE(Covered(mesh, {0.15f, -0.15f}));   // outer corner of the right angle
    EXPECT_TRUE(Covered(mesh, {-1, 0.19f}));
    EXPECT_FALSE(Covered(mesh, {-1, 0.25f}));
    EXPECT_FALSE(Covered(mesh, {-2.1f, 0}));       // butt end, no cap

    // A hairpin turn would spike far out with a mitre: it is bevelled, and still closed.
    mesh.Clear();
    // The segments meet at about 0.05 radians, where a mitre would reach 0.2 / sin(0.025), roughly
    // 8 units out.
    StrokeGeometry::Build(std::vector<Vec2>{{-2, 0}, {0, 0}, {-2, 0.1f}}, 0.4f, false, mesh);
    EXPECT_LT(Extent(mesh), 2.5f);
    EXPECT_FALSE(Covered(mesh, {0.1f, 0.0f}));
    EXPECT_TRUE(Covered(mesh, {0.002f, 0.1f}));  // the sliver only the bevel fills

    // A closed square outline covers all four corners.
    mesh.Clear();
    // The first point is not repeated: the closed flag joins the last to it. With half the width
    // at 0.1 the outer corners are at 1.1, just past the probes.
    StrokeGeometry::Build(std::vector<Vec2>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 0.2f, true, mesh);
    for (Vec2 corner : {Vec2{-1.09f, -1.09f}, Vec2{1.09f, -1.09f}, Vec2{1.09f, 1.09f}, Vec2{-1.09f, 1.09f}})
        EXPECT_TRUE(Covered(mesh, corner)) << corner.x << ", " << corner.y;
    EXPECT_FALSE(Covered(mesh, {0, 0}));
}

TEST(StrokeGeometryTest, NothingForZeroWidthOrTooFewPoints) {
    Mesh2D mesh;
    StrokeGeometry::Build(std::vector<Vec2>{{0, 0}, {1, 0}}, 0, false, mesh);
    StrokeGeometry::Build(std::vector<Vec2>{{0, 0}, {0, 0}}, 1, false, mesh);  // repeats only
    StrokeGeometry::Build(std::vector<Vec2>{{0, 0}}, 1, true, mesh);
    EXPECT_EQ(mesh.TriangleCount(), 0);
}

struct DashCase {
    const char* what;
    std::vector<Vec2> line;
    float dash, gap, offset;
    std::vector<float> dashLengths;
};

TEST(StrokeGeometryTest, DashesFollowThePattern) {
    // The offset is how far into the pattern the line starts. With dash 1, gap 1 and offset 1.5,
    // half a gap is left, so the dashes run from 0.5 to 1.5 and from 2.5 to 3.5.
    const DashCase cases[] = {
        {"even pattern", {{0, 0}, {5, 0}}, 1, 1, 0, {1, 1, 1}},
        {"offset into the dash", {{0, 0}, {4, 0}}, 1, 1, 0.5f, {0.5f, 1, 0.5f}},
        {"offset into the gap", {{0, 0}, {4, 0}}, 1, 1, 1.5f, {1, 1}},
        {"dash round a corner", {{0, 0}, {1.5f, 0}, {1.5f, 1.5f}}, 2, 0.5f, 0, {2, 0.5f}},
        {"no gap: one piece", {{0, 0}, {3, 0}}, 1, 0, 0, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto dashes = StrokeGeometry::SplitDashes(c.line, c.dash, c.gap, c.offset);
        ASSERT_EQ(dashes.size(), c.dashLengths.size());
        for (size_t i = 0; i < dashes.size(); ++i) {
            float length = 0;
            // A dash keeps the corners it passes, so its segments are summed: round the corner 1.5
            // + 0.5 = 2, while its ends are only about 1.58 apart.
            for (size_t k = 0; k + 1 < dashes[i].size(); ++k) length += Vec2::Distance(dashes[i][k], dashes[i][k + 1]);
            EXPECT_NEAR(length, c.dashLengths[i], 1e-4f) << "dash " << i;
        }
    }
}

}  // namespace ct
