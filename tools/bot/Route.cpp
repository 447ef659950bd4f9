/*
 * Turns a car's remaining path segments into one polyline with a running distance for each point,
 * so a forecast can ask where the car is after s units. Ahead samples each segment's curve, drops
 * the points already behind the car and adds a straight run-out. Add is the one place that grows
 * the two arrays, which keeps them equally long; PointAt and DirectionAt find their stretch
 * through SegmentAt.
 */
#include "bot/Route.h"

#include <algorithm>

#include "traffic/CarDrive.h"

namespace ct::bot {

namespace {
// The steering's own aim points: t from 0.1 in steps of 0.01 (as floats) below 1.
void AimPoints(const path& p, std::vector<Vec2>& out) {
    // Both ends must be set; Ahead stops at a segment that lacks one before it gets here.
    const Vec2 A = p._begin->position().xy(), B = p._end->position().xy();
    const Vec2 C = p.automatic_corner ? CarDrive::GetAutomaticCorner(A, B, p.direction) : p._corner;
    for (float t = 0.1f; t < 1.0f; t += 0.01f) out.push_back(CarDrive::QuadraticBezierCurve(A, C, B, t));
}
}  // namespace

void Route::Add(Vec2 p) {
    // Near-duplicates are dropped so that no stretch has zero length, which would have no heading.
    // (0,0), (3,4), (3,4) leaves two points, at distances 0 and 5.
    if (!points_.empty() && Vec2::Distance(points_.back(), p) < 1e-4f) return;
    s_.push_back(points_.empty() ? 0 : s_.back() + Vec2::Distance(points_.back(), p));
    points_.push_back(p);
}

Route Route::Straight(Vec2 from, Vec2 dir, float length) {
    Route r;
    r.Add(from);
    r.Add(from + dir * length);
    return r;
}

Route Route::Ahead(const CarDrive& drive, Vec2 position, float runOut) {
    Route r;
    r.Add(position);
    std::vector<Vec2> aims;
    // A negative stage counts as the first segment; cast to size_t unclamped it would skip the
    // whole path.
    const int stage = std::max(drive.pathStage, 0);
    for (size_t i = size_t(stage); i < drive.thisPath.size(); ++i) {
        const path& p = *drive.thisPath[i];
        if (!p._begin || !p._end) break;
        std::vector<Vec2> segment;
        AimPoints(p, segment);
        if (i == size_t(stage)) {
            // Skip the aim points the car has already passed: keep those ahead of it on the
            // stretch nearest to it.
            size_t nearest = 0;
            float best = 1e9f;
            for (size_t k = 0; k < segment.size(); ++k) {
                const float d = Vec2::Distance(segment[k], position);
                if (d < best) best = d, nearest = k;
            }
            // The nearest point may lie just behind the car, and keeping it would bend the route
            // backwards. With points at x = 0, 1, 2, a car at 0.4 is nearest to 0 but past it, so
            // 1 comes first; at 0.6 the nearest is 1, still ahead, and it stays.
            size_t first = nearest;
            if (first + 1 < segment.size()) {
                const Vec2 along = segment[first + 1] - segment[first];
                if (Vec2::Dot(position - segment[first], along) >= 0) ++first;
            }
            segment.erase(segment.begin(), segment.begin() + std::ptrdiff_t(first));
        }
        aims.insert(aims.end(), segment.begin(), segment.end());
    }
    for (Vec2 p : aims) r.Add(p);
    // Then on in the last heading.
    Vec2 dir = drive.gameObject().up();
    // With the car's position as the only point there is no last stretch, so the car's own heading
    // serves.
    if (r.points_.size() >= 2) dir = (r.points_.back() - r.points_[r.points_.size() - 2]).Normalized();
    r.Add(r.points_.back() + dir * runOut);
    return r;
}

// Finds the last point at or before s, clamped to a real stretch. For distances 0, 5, 8: s = 5
// gives stretch 1, s = 9 also gives 1, and a negative s gives 0.
size_t Route::SegmentAt(float s) const {
    if (points_.size() < 2) return 0;
    auto it = std::upper_bound(s_.begin(), s_.end(), s);
    size_t i = it == s_.begin() ? 0 : size_t(it - s_.begin()) - 1;
    return std::min(i, points_.size() - 2);
}

Vec2 Route::PointAt(float s) const {
    if (points_.empty()) return {};
    if (points_.size() == 1) return points_[0];
    const size_t i = SegmentAt(s);
    const float len = s_[i + 1] - s_[i];
    const float t = len > 0 ? (s - s_[i]) / len : 0;
    return Vec2::Lerp(points_[i], points_[i + 1], t);
}

Vec2 Route::DirectionAt(float s) const {
    if (points_.size() < 2) return {0, 1};
    const size_t i = SegmentAt(s);
    return (points_[i + 1] - points_[i]).Normalized();
}

}  // namespace ct::bot
