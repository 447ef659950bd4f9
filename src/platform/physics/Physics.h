#pragma once
// Queries against the physics world of the current World. Layer masks are bit sets of
// Layer values (LayerBit(Layer::Car)).
#include <vector>

#include "platform/core/Layers.h"
#include "platform/core/Math.h"

namespace ct {

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

struct Physics {
    // The closest collider hit along the ray (triggers included), or an empty hit.
    // `ignore`: the colliders of this body are skipped (a car's own ray).
    static RaycastHit Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask,
                              const Rigidbody* ignore = nullptr);
    static std::vector<Collider*> OverlapBox(Vec2 center, Vec2 size, float angleDeg, int layerMask);
    static std::vector<Collider*> OverlapPoint(Vec2 point, int layerMask);
    // Which layers meet (the one table of the game): PhysicsLayers.cpp.
    static bool LayersMeet(int layerA, int layerB);
    // The bit set of layers that `layer` meets (0 for a layer outside the table).
    static int LayerCollisionMask(int layer);
};

}  // namespace ct
