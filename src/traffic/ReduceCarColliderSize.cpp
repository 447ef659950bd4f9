/*
 * Start multiplies the collision box of the child "body" by `scale`, width and height apart. That
 * child and its BoxCollider must exist by then.
 */
#include "traffic/ReduceCarColliderSize.h"

#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void ReduceCarColliderSize::Register() {
    ComponentRegistry::Instance()
        .Add<ReduceCarColliderSize>("ReduceCarColliderSize")
        .Field("scale", &ReduceCarColliderSize::scale);
}

void ReduceCarColliderSize::Start() {
    GameObject* body = gameObject().FindChild("body");
    auto* box = body->GetComponent<BoxCollider>();
    Vec2 size = box->GetSize();
    box->SetSize({size.x * scale.x, size.y * scale.y});
}

}  // namespace ct
