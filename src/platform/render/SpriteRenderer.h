#pragma once
// Draws a sprite at its object's world placement (position, rotation about z, scale; the spin
// about y as a horizontal squeeze), tinted by `color`, in `sortingOrder` order.
#include "platform/render/Sprite.h"
#include "platform/render/WorldDrawable.h"

namespace ct {

class SpriteRenderer : public WorldDrawable {
public:
    Sprite sprite;
    Color color = Color::White();
    bool flipX = false;

    void DrawWorld(Draw2D& draw) override;
    uint64_t DrawStamp() const override;
    // The sprite's extent in the object's local units (its world size before scaling).
    Vec2 LocalSize() const { return sprite ? sprite.WorldSize() : Vec2{}; }
};

}  // namespace ct
