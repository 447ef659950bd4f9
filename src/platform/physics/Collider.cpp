/*
 * Keeps colliders in step with the physics world and answers geometry questions about boxes.
 * Enabling adds a collider to the PhysicsWorld service and disabling removes it; in between,
 * setters store the new value at once and only mark the collider dirty.
 */
#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ct {
namespace {
// Without a physics world (tests of game code, tools) colliders are plain geometry.
PhysicsWorld* PhysicsOf(const Component& c) { return c.gameObject().world().Service<PhysicsWorld>(); }
}  // namespace

Collider::~Collider() {
    if (physicsId == 0) return;
    if (PhysicsWorld* pw = PhysicsOf(*this)) pw->ForgetCollider(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* pw = PhysicsOf(*this)) pw->AddCollider(this);
}

void Collider::OnDisable() {
    if (physicsId == 0) return;
    if (PhysicsWorld* pw = PhysicsOf(*this)) pw->RemoveCollider(this);
}

void Collider::SetTrigger(bool trigger) {
    // An unchanged value returns early, so setting it every step does not mark the collider again.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (physicsId == 0) return;
    if (PhysicsWorld* pw = PhysicsOf(*this)) pw->MarkDirty(this);
}

// Once a fixture exists the recorded body is the answer, even if the objects above have changed
// since. Before that, the nearest active body is searched upwards, starting with this object.
Rigidbody* Collider::attachedRigidbody() const {
    if (fixtureHandle) return attachedBody;
    // Not in the physics world (yet): the body it will attach to.
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void BoxCollider::SetSize(Vec2 s) {
    if (s == size) return;
    size = s;
    if (physicsId == 0) return;
    if (PhysicsWorld* pw = PhysicsOf(*this)) pw->MarkDirty(this);
}

void BoxCollider::SetOffset(Vec2 o) {
    if (o == offset) return;
    offset = o;
    if (physicsId == 0) return;
    if (PhysicsWorld* pw = PhysicsOf(*this)) pw->MarkDirty(this);
}

bool BoxCollider::OverlapPoint(Vec2 worldPoint) const {
    Affine2D m = gameObject().WorldMatrix();
    // A box squeezed to no width holds no point (and has no inverse).
    if (m.a * m.d - m.b * m.c == 0) return false;
    // Testing in local space covers rotation and scale. Edges count as inside: with size 2 and
    // offset 1, local x from 0 to 2 is in.
    Vec2 local = m.Inverse().Apply(worldPoint) - offset;
    return std::abs(local.x) <= std::abs(size.x) * 0.5f && std::abs(local.y) <= std::abs(size.y) * 0.5f;
}

// The corners go round the box, so neighbours in the array share an edge.
void BoxCollider::WorldCorners(Vec2 out[4]) const {
    Affine2D m = gameObject().WorldMatrix();
    Vec2 h = size * 0.5f;
    out[0] = m.Apply(offset + Vec2{-h.x, -h.y});
    out[1] = m.Apply(offset + Vec2{h.x, -h.y});
    out[2] = m.Apply(offset + Vec2{h.x, h.y});
    out[3] = m.Apply(offset + Vec2{-h.x, h.y});
}

}  // namespace ct
