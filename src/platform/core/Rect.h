#pragma once
// An axis-aligned rectangle in pixels of the game image (origin top-left, y down), used by the
// UI drawing calls, clip rectangles and the letterbox viewport.
#include <algorithm>

#include "platform/core/Math.h"

namespace ct {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool IsEmpty() const { return w <= 0 || h <= 0; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }

    // The overlap of two rectangles; empty (w or h of 0) when they do not meet.
    static Rect Intersect(const Rect& a, const Rect& b) {
        float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
        float right = std::min(a.Right(), b.Right()), bottom = std::min(a.Bottom(), b.Bottom());
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }
};

}  // namespace ct
