#pragma once
// The physics system: owns the Box2D world, takes its turn in the frame (fixed 1/60 s steps
// with an accumulator, none while the time scale is 0), buffers contact and trigger changes
// during each step and dispatches them after it. Register with World::AddSystem and
// World::SetService<PhysicsWorld>.
#include <memory>

#include "World.h"

namespace ct {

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

    // One fixed step now (tests; the frame uses the accumulator).
    void StepOnce();
    int stepsTaken() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace ct
