#pragma once
// The physics system: owns the Box2D world, takes its turn in the frame (fixed 1/60 s steps
// with an accumulator, none while the time scale is 0), buffers contact and trigger changes
// during each step and dispatches them after it. Register with World::AddSystem and
// World::SetService<PhysicsWorld>.
#include <memory>

#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace ct {

class Collider;
class Rigidbody;

class PhysicsWorld : public FrameSystem {
public:
    static constexpr double kFixedStep = 1.0 / 60.0;
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    void Physics(World& world, double deltaTime) override;

    // Called by colliders and bodies as they are switched on and off.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void MarkDirty(Collider* c);
    // Destructors: drop the bookkeeping without any reports (the world is going away).
    void ForgetCollider(Collider* c);
    void ForgetBody(Rigidbody* b);
    // Creates the bodies and fixtures that wait for the next step (not during a step).
    void FlushPending();

    // Queries behind Physics::Raycast / OverlapBox / OverlapPoint.
    RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, const Rigidbody* ignore);
    std::vector<Collider*> OverlapBox(Vec2 center, Vec2 size, float angleDeg, int layerMask);
    std::vector<Collider*> OverlapPoint(Vec2 point, int layerMask);

    // One fixed step now (tests; the frame uses the accumulator).
    void StepOnce();
    int stepsTaken() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ct
