#pragma once
// A 2D rigid body (Box2D behind it). Moving objects are dynamic bodies with gravity 0 that
// rest only while they stand exactly still; code moves them by their transform and the engine copies transforms into the
// bodies before each step and dynamic bodies back into transforms after it.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ct {

enum class BodyType { Dynamic, Kinematic, Static };

class Rigidbody : public Component {
public:
    ~Rigidbody() override;
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    float linearDamping = 5;
    float angularDamping = 5;
    float gravityScale = 0;
    bool freezeRotation = false;

    void SetFreezeRotation(bool freeze);
    // A force for the next physics step, applied at a world point.
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);

    void OnEnable() override;
    void OnDisable() override;

    void* bodyHandle = nullptr;  // physics-world bookkeeping
    uint64_t physicsId = 0;      // creation order while registered; 0 = not registered
};

}  // namespace ct
