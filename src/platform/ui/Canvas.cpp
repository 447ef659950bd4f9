#include "platform/ui/Canvas.h"

#include <algorithm>

namespace ct {

namespace {
// The game image the UI is laid out for; the UI system refreshes it from the render device
// every frame it draws. 540 x 960 is what a headless run draws into.
Vec2 gGameSize{540, 960};
}  // namespace

void Canvas::SetGameSize(Vec2 pixels) {
    if (pixels.x > 0 && pixels.y > 0) gGameSize = pixels;
}

Vec2 Canvas::GameSize() { return gGameSize; }

float Canvas::Scale() {
    // The game image is 9:16 (letterboxed), where both ratios agree; the smaller one keeps the
    // whole reference canvas visible should an image of another shape ever come.
    return std::min(gGameSize.x / kReferenceWidth, gGameSize.y / kReferenceHeight);
}

// The reference canvas is centred in the image when the two shapes differ.
static Vec2 Origin() {
    float s = Canvas::Scale();
    return {(gGameSize.x - Canvas::kReferenceWidth * s) * 0.5f, (gGameSize.y - Canvas::kReferenceHeight * s) * 0.5f};
}

Vec2 Canvas::CanvasToScreen(Vec2 p) {
    float s = Scale();
    Vec2 o = Origin();
    return {o.x + p.x * s, o.y + (kReferenceHeight - p.y) * s};
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) {
    float s = Scale();
    Vec2 o = Origin();
    return {(p.x - o.x) / s, kReferenceHeight - (p.y - o.y) / s};
}

Rect Canvas::CanvasRectToScreen(const Rect& r) {
    Vec2 topLeft = CanvasToScreen({r.x, r.y + r.h});
    float s = Scale();
    return {topLeft.x, topLeft.y, r.w * s, r.h * s};
}

}  // namespace ct
