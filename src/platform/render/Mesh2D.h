#pragma once
// Triangles as the drawing layer builds them: points and, three by three, indices into them.
#include <vector>

#include "platform/core/Math.h"

namespace ct {

struct Mesh2D {
    std::vector<Vec2> points;
    std::vector<int> indices;  // a multiple of 3

    void Clear() {
        points.clear();
        indices.clear();
    }
    int AddPoint(Vec2 p) {
        points.push_back(p);
        return int(points.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    int TriangleCount() const { return int(indices.size()) / 3; }
};

}  // namespace ct
