#include "bot/Box.h"

#include <algorithm>

namespace ct::bot {

Box Box::FromCorners(const Vec2 c[4]) {
    // Corners run around the box: c0→c1 is one edge, c1→c2 the next.
    const Vec2 e1 = c[1] - c[0], e2 = c[2] - c[1];
    Box b;
    b.center = (c[0] + c[2]) * 0.5f;
    const float l1 = e1.Length(), l2 = e2.Length();
    if (l2 >= l1) {
        b.axis = e2.Normalized();
        b.half = {l1 * 0.5f, l2 * 0.5f};
    } else {
        b.axis = e1.Normalized();
        b.half = {l2 * 0.5f, l1 * 0.5f};
    }
    return b;
}

namespace {

// Half the extent of box b projected on the unit axis n.
float Radius(const Box& b, Vec2 n) {
    return b.half.x * std::fabs(Vec2::Dot(b.side(), n)) + b.half.y * std::fabs(Vec2::Dot(b.axis, n));
}

bool SeparatedOn(const Box& a, const Box& b, Vec2 n) {
    const float d = std::fabs(Vec2::Dot(b.center - a.center, n));
    return d > Radius(a, n) + Radius(b, n);
}

}  // namespace

bool Overlap(const Box& a, const Box& b) {
    // Far apart: no need for the axes.
    const float reach = a.half.x + a.half.y + b.half.x + b.half.y;
    const Vec2 d = b.center - a.center;
    if (d.x * d.x + d.y * d.y > reach * reach) return false;
    return !(SeparatedOn(a, b, a.axis) || SeparatedOn(a, b, a.side()) || SeparatedOn(a, b, b.axis) ||
             SeparatedOn(a, b, b.side()));
}

bool Contains(const Box& b, Vec2 p) {
    const Vec2 d = p - b.center;
    return std::fabs(Vec2::Dot(d, b.side())) <= b.half.x && std::fabs(Vec2::Dot(d, b.axis)) <= b.half.y;
}

bool RayHits(Vec2 from, Vec2 dir, float length, const Box& b) {
    // The segment as a thin box: the same test as two bodies.
    Box ray{from + dir * (length * 0.5f), dir, {0.0f, length * 0.5f}};
    return Overlap(ray, b);
}

}  // namespace ct::bot
