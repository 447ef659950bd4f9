#pragma once
// Placement of a UI element inside its parent's rectangle, in canvas units (the canvas is
// 720 x 1280 reference units, scaled to the window). Anchors are fractions of the parent's
// rectangle; the pivot is a fraction of this element's own rectangle.
#include "Component.h"
#include "Rect.h"

namespace ct {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // pivot offset from the anchors' reference point, y up
    Vec2 sizeDelta{100, 100};     // size beyond the anchors' span

    Vec2 anchoredPos() const { return anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
    Vec2 size() const;  // the resolved width and height in canvas units
    // The element's rectangle in canvas units, origin bottom-left of the canvas, y up,
    // including the object's local scale about the pivot.
    Rect CanvasRect() const;
    // The same in game-image pixels (origin top-left, y down).
    Rect ScreenRect() const;
    // Null for an object without a RectTransform.
    static RectTransform* Of(const GameObject& o) { return o.GetComponent<RectTransform>(); }
};

}  // namespace ct
