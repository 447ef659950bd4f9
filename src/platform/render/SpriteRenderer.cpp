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

}  // namespace ct
