#pragma once
// Box colliders. A collider attaches to the nearest Rigidbody on its object or above it, or
// to a static body of its own when there is none. Size, offset and the trigger flag may change
// at run time (the change reaches Box2D after the current physics step).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ct {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
    ~Collider() override;
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // The body this collider is part of (nullptr: a static collider of its own).
    Rigidbody* attachedRigidbody() const;
    // Plain geometry: is the world point inside this collider as it stands now?
    virtual bool OverlapPoint(Vec2 worldPoint) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Physics-world bookkeeping.
    void* fixtureHandle = nullptr;
    bool dirty = true;
    uint64_t physicsId = 0;               // creation order while registered; 0 = not registered
    Rigidbody* attachedBody = nullptr;    // the body the fixture sits on (nullptr: static of its own)

protected:
    bool isTrigger_ = false;
    friend class PhysicsWorld;
};

class BoxCollider : public Collider {
public:
    Vec2 size{1, 1};   // in the object's local units (scaled with the object)
    Vec2 offset{0, 0};

    Vec2 GetSize() const { return size; }
    void SetSize(Vec2 s);
    void SetOffset(Vec2 o);
    bool OverlapPoint(Vec2 worldPoint) const override;
    // The four corners in world space.
    void WorldCorners(Vec2 out[4]) const;
};

// A first contact between two solid colliders.
struct Collision {
    Collider* collider = nullptr;       // the other body's collider
    Collider* otherCollider = nullptr;  // our own collider that was touched
    std::vector<Vec2> contacts;         // world points of the first contact
    Rigidbody* rigidbody = nullptr;     // the other collider's body, if any
};

}  // namespace ct
