#pragma once
// Placement of a UI element inside its parent's rectangle, in canvas units (the canvas is
// 720 x 1280 reference units, scaled to the window). Anchors are fractions of the parent's
// rectangle; the pivot is a fraction of this element's own rectangle.
#include "platform/core/Component.h"
#include "platform/core/Rect.h"

namespace ct {

// Where an element's own rectangle sits on the canvas: a point (x, y) of the unscaled rectangle,
// measured from its bottom-left corner, lands on the canvas at offset + (x, y) * scale.
struct UiFrame {
    Vec2 scale{1, 1};     // the local scales of the element and its ancestors, multiplied
    Vec2 offset{0, 0};    // the rectangle's bottom-left corner on the canvas
    Vec2 size{720, 1280}; // the unscaled size
    Vec2 Apply(Vec2 p) const { return {offset.x + p.x * scale.x, offset.y + p.y * scale.y}; }
    // The rectangle on the canvas (normalised, so a mirrored element still has w, h >= 0).
    Rect CanvasRect() const;
    // A scale of 0 on the way down hides the element and everything under it.
    bool Hidden() const { return scale.x == 0 || scale.y == 0; }
};

// The object's local position (x, y) is added to its anchored position, so a "position"
// animation track moves a UI element too; authored UI leaves it at 0.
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
    Vec2 size(Vec2 parentSize) const;
    // The element's rectangle in canvas units, origin bottom-left of the canvas, y up,
    // including the object's local scale about the pivot.
    Rect CanvasRect() const;
    // The same in game-image pixels (origin top-left, y down).
    Rect ScreenRect() const;
    // The frame of any object of a UI tree: the object with the Canvas (or a root) is the whole
    // 720 x 1280 canvas, an object without a RectTransform shares its parent's rectangle.
    static UiFrame FrameOf(const GameObject& o);
    // One step down: the frame of `o` inside its parent's frame (a tree walk's way).
    static UiFrame ChildFrame(const UiFrame& parent, const GameObject& o);
    // Null for an object without a RectTransform.
    static RectTransform* Of(const GameObject& o) { return o.GetComponent<RectTransform>(); }
};

}  // namespace ct
