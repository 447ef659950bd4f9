/*
 * Resolves anchors, pivot, size and local scale into a frame on the reference canvas. FrameOf
 * climbs the parents to a Canvas or a root, then applies ChildFrame once per level on the way back
 * down. Nothing is cached: a call works from the fields as they are now, at a cost that grows with
 * the element's depth.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/ui/Canvas.h"

namespace ct {

Rect UiFrame::CanvasRect() const {
    Vec2 a = offset, b = Apply(size);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

UiFrame RectTransform::FrameOf(const GameObject& o) {
    const GameObject* parent = o.parent();
    if (o.GetComponent<Canvas>() || !parent) return UiFrame{{1, 1}, {0, 0}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight}};
    return ChildFrame(FrameOf(*parent), o);
}

UiFrame RectTransform::ChildFrame(const UiFrame& p, const GameObject& o) {
    if (o.GetComponent<Canvas>()) return UiFrame{{1, 1}, {0, 0}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight}};
    const RectTransform* rt = Of(o);
    if (!rt) return p;

    Vec2 size = rt->size(p.size);
    // The pivot's place in the parent's rectangle: between the anchors, then moved.
    Vec2 anchorRef{p.size.x * Lerp(rt->anchorMin.x, rt->anchorMax.x, rt->pivot.x),
                   p.size.y * Lerp(rt->anchorMin.y, rt->anchorMax.y, rt->pivot.y)};
    Vec3 lp = o.localPosition();
    Vec2 pivotPoint = anchorRef + rt->anchoredPosition + Vec2{lp.x, lp.y};
    Vec2 corner{pivotPoint.x - rt->pivot.x * size.x, pivotPoint.y - rt->pivot.y * size.y};

    // Local scale works about the pivot: corner' = pivot + (corner - pivot) * s.
    Vec3 ls = o.localScale();
    // With a width of 100, pivot 0.5 and the pivot at x 300, the corner is 250; a scale of 2 moves
    // it to 200.
    Vec2 cornerScaled{pivotPoint.x + (corner.x - pivotPoint.x) * ls.x, pivotPoint.y + (corner.y - pivotPoint.y) * ls.y};
    UiFrame f;
    f.size = size;
    f.scale = {p.scale.x * ls.x, p.scale.y * ls.y};
    // The corner is still in the parent's unscaled units; Apply adds the scales and offsets of all
    // ancestors.
    f.offset = p.Apply(cornerScaled);
    return f;
}

Vec2 RectTransform::size() const {
    const GameObject* parent = gameObject().parent();
    return size(parent ? FrameOf(*parent).size : Vec2{Canvas::kReferenceWidth, Canvas::kReferenceHeight});
}

// On a parent 720 wide, anchors 0 and 1 with a sizeDelta of -40 give 680; equal anchors leave
// sizeDelta alone.
Vec2 RectTransform::size(Vec2 parentSize) const {
    return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::CanvasRect() const { return FrameOf(gameObject()).CanvasRect(); }

Rect RectTransform::ScreenRect() const { return Canvas::CanvasRectToScreen(CanvasRect()); }

}  // namespace ct
