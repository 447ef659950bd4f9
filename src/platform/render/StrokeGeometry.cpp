#include "platform/render/StrokeGeometry.h"

#include <cmath>

namespace ct {

namespace {

Vec2 LeftNormal(Vec2 a, Vec2 b) {
    Vec2 d = (b - a).Normalized();
    return {-d.y, d.x};
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Consecutive equal points would give segments without a direction.
std::vector<Vec2> WithoutRepeats(std::span<const Vec2> points, bool closed) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (Vec2 p : points)
        if (out.empty() || Vec2::Distance(out.back(), p) > 1e-6f) out.push_back(p);
    if (closed && out.size() > 1 && Vec2::Distance(out.front(), out.back()) <= 1e-6f) out.pop_back();
    return out;
}

}  // namespace

void StrokeGeometry::Build(std::span<const Vec2> input, float width, bool closed, Mesh2D& out) {
    if (!(width > 0)) return;
    std::vector<Vec2> pts = WithoutRepeats(input, closed);
    int n = int(pts.size());
    if (n < 2) return;
    if (closed && n < 3) closed = false;
    float half = width * 0.5f;
    int segments = closed ? n : n - 1;

    // For each point: the left/right pair that ends the segment arriving there and the pair
    // that starts the segment leaving it. They are the same point pair at a mitred corner.
    std::vector<int> inLeft(n), inRight(n), outLeft(n), outRight(n);
    for (int i = 0; i < n; ++i) {
        bool hasPrev = closed || i > 0, hasNext = closed || i < n - 1;
        Vec2 p = pts[i];
        Vec2 nPrev = hasPrev ? LeftNormal(pts[(i + n - 1) % n], p) : Vec2{};
        Vec2 nNext = hasNext ? LeftNormal(p, pts[(i + 1) % n]) : Vec2{};
        if (!hasPrev || !hasNext) {
            Vec2 nn = hasPrev ? nPrev : nNext;
            inLeft[i] = outLeft[i] = out.AddPoint(p + nn * half);
            inRight[i] = outRight[i] = out.AddPoint(p - nn * half);
            continue;
        }
        Vec2 miter = (nPrev + nNext).Normalized();
        float cosHalf = Vec2::Dot(miter, nNext);
        if (cosHalf > 1.0f / kMiterLimit) {
            float len = half / cosHalf;
            inLeft[i] = outLeft[i] = out.AddPoint(p + miter * len);
            inRight[i] = outRight[i] = out.AddPoint(p - miter * len);
            continue;
        }
        // Bevel: separate ends plus a triangle across the outer side of the turn.
        inLeft[i] = out.AddPoint(p + nPrev * half);
        inRight[i] = out.AddPoint(p - nPrev * half);
        outLeft[i] = out.AddPoint(p + nNext * half);
        outRight[i] = out.AddPoint(p - nNext * half);
        int centre = out.AddPoint(p);
        Vec2 dPrev = p - pts[(i + n - 1) % n], dNext = pts[(i + 1) % n] - p;
        if (Cross(dPrev, dNext) > 0)  // a left turn opens on the right
            out.AddTriangle(centre, inRight[i], outRight[i]);
        else
            out.AddTriangle(centre, outLeft[i], inLeft[i]);
    }
    for (int s = 0; s < segments; ++s) {
        int a = s, b = (s + 1) % n;
        out.AddTriangle(outLeft[a], outRight[a], inRight[b]);
        out.AddTriangle(outLeft[a], inRight[b], inLeft[b]);
    }
}

std::vector<std::vector<Vec2>> StrokeGeometry::SplitDashes(std::span<const Vec2> points, float dash, float gap,
                                                           float offset) {
    std::vector<std::vector<Vec2>> dashes;
    if (points.size() < 2) return dashes;
    if (!(dash > 0) || !(gap > 0)) {
        dashes.emplace_back(points.begin(), points.end());
        return dashes;
    }
    float period = dash + gap;
    // Where in the pattern the line starts: [0, dash) draws, [dash, period) is a gap.
    float phase = std::fmod(offset, period);
    if (phase < 0) phase += period;
    bool drawing = phase < dash;
    float left = drawing ? dash - phase : period - phase;  // length until the pattern switches
    std::vector<Vec2> current;
    if (drawing) current.push_back(points[0]);

    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vec2 a = points[i], b = points[i + 1];
        float length = Vec2::Distance(a, b);
        float done = 0;
        while (length - done >= left) {
            done += left;
            Vec2 at = Vec2::Lerp(a, b, done / length);
            if (drawing) {
                current.push_back(at);
                dashes.push_back(std::move(current));
                current.clear();
            } else {
                current.push_back(at);
            }
            drawing = !drawing;
            left = drawing ? dash : gap;
        }
        left -= length - done;
        if (drawing) current.push_back(b);
    }
    if (drawing && current.size() >= 2) dashes.push_back(std::move(current));
    return dashes;
}

}  // namespace ct
