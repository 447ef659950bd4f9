/*
 * Draws a sprite from its object's current transform and mixes the same inputs into a stamp, so an
 * unchanged stamp stands for an unchanged drawing.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/Draw2D.h"

namespace ct {

void SpriteRenderer::DrawWorld(Draw2D& draw) {
    if (!sprite || color.a <= 0) return;
    const GameObject& object = gameObject();
    Vec3 scale = object.lossyScale();
    Vec2 drawScale{flipX ? -scale.x : scale.x, scale.y};
    draw.DrawSprite(sprite, object.position().xy(), object.rotationZ(), drawScale, object.eulerAngles().y, color);
}

// Whatever DrawWorld reads has to be added here too: a value left out could change while the kept
// picture still showed the old one.
uint64_t SpriteRenderer::DrawStamp() const {
    const GameObject& object = gameObject();
    const Vec3 at = object.position(), scale = object.lossyScale();
    return StampMixer()
        .Add(sprite.Asset())
        .Add(color.r)
        .Add(color.g)
        .Add(color.b)
        .Add(color.a)
        .Add(uint64_t{flipX})
        .Add(at.x)
        .Add(at.y)
        .Add(object.rotationZ())
        .Add(scale.x)
        .Add(scale.y)
        .Add(object.eulerAngles().y)
        .Done();
}

}  // namespace ct
