#include "platform/render/PolygonTriangulator.h"

#include <cmath>

namespace ct {

namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

float PolygonTriangulator::SignedArea(std::span<const Vec2> polygon) {
    float area = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

std::vector<int> PolygonTriangulator::Triangulate(std::span<const Vec2> polygon) {
    std::vector<int> triangles;
    int n = int(polygon.size());
    if (n < 3) return triangles;

    // Work on a counter-clockwise ring of indices.
    std::vector<int> ring(n);
    bool ccw = SignedArea(polygon) >= 0;
    for (int i = 0; i < n; ++i) ring[i] = ccw ? i : n - 1 - i;
    triangles.reserve(size_t(n - 2) * 3);

    int guard = 0;  // steps since the last ear was cut
    size_t i = 0;
    while (ring.size() > 3) {
        size_t count = ring.size();
        int prev = ring[(i + count - 1) % count], cur = ring[i % count], next = ring[(i + 1) % count];
        Vec2 a = polygon[prev], b = polygon[cur], c = polygon[next];
        float turn = Cross(a, b, c);
        bool ear = false;
        if (turn > 0) {
            ear = true;
            for (int other : ring) {
                if (other == prev || other == cur || other == next) continue;
                Vec2 p = polygon[other];
                // Duplicate points of the corners do not block the ear.
                if (p == a || p == b || p == c) continue;
                if (InTriangle(p, a, b, c)) {
                    ear = false;
                    break;
                }
            }
        } else if (turn == 0 && guard >= int(count)) {
            // A straight (or doubled-back) corner adds no area: drop it once nothing else is cut.
            ring.erase(ring.begin() + long(i % count));
            guard = 0;
            continue;
        }
        if (ear) {
            triangles.insert(triangles.end(), {prev, cur, next});
            ring.erase(ring.begin() + long(i % count));
            guard = 0;
            if (i >= ring.size()) i = 0;
            continue;
        }
        if (++guard > 2 * int(count)) {
            // No ear left: the polygon crosses itself. Fan the rest so drawing still shows it.
            for (size_t k = 1; k + 1 < ring.size(); ++k) triangles.insert(triangles.end(), {ring[0], ring[k], ring[k + 1]});
            return triangles;
        }
        i = (i + 1) % count;
    }
    if (Cross(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) != 0)
        triangles.insert(triangles.end(), {ring[0], ring[1], ring[2]});
    return triangles;
}

}  // namespace ct
