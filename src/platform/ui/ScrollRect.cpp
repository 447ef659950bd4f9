#include "platform/ui/UIControls.h"

#include "platform/ui/RectTransform.h"

namespace ct {

void ScrollRect::ScrollBy(Vec2 canvasDelta) {
    RectTransform* rt = content ? RectTransform::Of(*content) : nullptr;
    if (!rt) return;
    // The anchored position is in the units of the content's parent, which may be scaled.
    UiFrame parent = content->parent() ? RectTransform::FrameOf(*content->parent()) : UiFrame{};
    if (parent.Hidden()) return;
    Vec2 local{horizontal ? canvasDelta.x / parent.scale.x : 0, vertical ? canvasDelta.y / parent.scale.y : 0};
    rt->anchoredPosition += local;
    Clamp();
}

void ScrollRect::Clamp() {
    RectTransform* rt = content ? RectTransform::Of(*content) : nullptr;
    if (!rt) return;
    UiFrame parent = content->parent() ? RectTransform::FrameOf(*content->parent()) : UiFrame{};
    if (parent.Hidden()) return;
    Rect c = RectTransform::FrameOf(*content).CanvasRect();
    Rect v = RectTransform::FrameOf(gameObject()).CanvasRect();
    Vec2 fix{0, 0};
    if (horizontal) {
        if (c.w <= v.w || c.x > v.x)
            fix.x = v.x - c.x;
        else if (c.Right() < v.Right())
            fix.x = v.Right() - c.Right();
    }
    if (vertical) {
        // Canvas y is up: the top edge is y + h.
        if (c.h <= v.h || c.Bottom() < v.Bottom())
            fix.y = v.Bottom() - c.Bottom();
        else if (c.y > v.y)
            fix.y = v.y - c.y;
    }
    rt->anchoredPosition += Vec2{fix.x / parent.scale.x, fix.y / parent.scale.y};
}

}  // namespace ct
