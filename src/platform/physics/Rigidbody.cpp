/*
 * Links a Rigidbody component to the physics world service and to the Box2D body behind
 * bodyHandle. Enabling registers it; disabling or destroying takes it out again. A registered body
 * can still have a null handle, since bodies wait to be built, so the force and velocity writers
 * flush pending bodies first.
 */
#include "platform/physics/Rigidbody.h"

#include <box2d/box2d.h>

#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace ct {
namespace {
PhysicsWorld* PhysicsOf(const Component& c) { return c.gameObject().world().Service<PhysicsWorld>(); }
b2Body* BodyOf(const Rigidbody& rb) { return static_cast<b2Body*>(rb.bodyHandle); }
}  // namespace

Rigidbody::~Rigidbody() {
    if (physicsId == 0) return;
    if (PhysicsWorld* pw = PhysicsOf(*this)) pw->ForgetBody(this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* pw = PhysicsOf(*this)) pw->AddBody(this);
}

void Rigidbody::OnDisable() {
    // A zero id means the world holds no entry for this body, so there is nothing to take out.
    if (physicsId == 0) return;
    if (PhysicsWorld* pw = PhysicsOf(*this)) pw->RemoveBody(this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation = freeze;
    if (b2Body* b = BodyOf(*this)) b->SetFixedRotation(freeze);
}

void Rigidbody::AddForceAtPosition(Vec2 force, Vec2 worldPoint) {
    // A body added this frame is only built at the next step; build it now so the force counts.
    if (!bodyHandle && physicsId != 0)
        if (PhysicsWorld* pw = PhysicsOf(*this)) pw->FlushPending();
    if (b2Body* b = BodyOf(*this)) b->ApplyForce({force.x, force.y}, {worldPoint.x, worldPoint.y}, true);
}

Vec2 Rigidbody::velocity() const {
    b2Body* b = BodyOf(*this);
    // Reading does not force a pending body to be built; it reports zero velocity until there is
    // one.
    if (!b) return {};
    b2Vec2 v = b->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody::SetVelocity(Vec2 v) {
    if (!bodyHandle && physicsId != 0)
        if (PhysicsWorld* pw = PhysicsOf(*this)) pw->FlushPending();
    if (b2Body* b = BodyOf(*this)) b->SetLinearVelocity({v.x, v.y});
}

}  // namespace ct
