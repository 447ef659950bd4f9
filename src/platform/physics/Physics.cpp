/*
 * Forwards scene queries to the PhysicsWorld service of the current World, and tells the component
 * registry how to read bodies and box colliders from JSON. Each query looks the service up afresh
 * and holds no state, so it follows whichever World is current. Registration runs once per
 * process, guarded by a local static flag.
 */
#include "platform/physics/Physics.h"

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {
namespace {
// Queries without a physics world (tests of game code without physics) find nothing.
PhysicsWorld* Current() { return World::HasCurrent() ? World::Current().Service<PhysicsWorld>() : nullptr; }
}  // namespace

// The direction need not be of unit length: the world scales it by distance / length, so direction
// (3, 4) with distance 10 ends at origin + (6, 8). A zero direction or a distance not above 0
// gives an empty hit.
RaycastHit Physics::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask, const Rigidbody* ignore) {
    PhysicsWorld* pw = Current();
    return pw ? pw->Raycast(origin, direction, distance, layerMask, ignore) : RaycastHit{};
}

// The size is the full width and height, not half extents. Results come in the order the colliders
// were registered, without duplicates.
std::vector<Collider*> Physics::OverlapBox(Vec2 center, Vec2 size, float angleDeg, int layerMask) {
    PhysicsWorld* pw = Current();
    return pw ? pw->OverlapBox(center, size, angleDeg, layerMask) : std::vector<Collider*>{};
}

std::vector<Collider*> Physics::OverlapPoint(Vec2 point, int layerMask) {
    PhysicsWorld* pw = Current();
    return pw ? pw->OverlapPoint(point, layerMask) : std::vector<Collider*>{};
}

void RegisterPhysicsComponents() {
    // Registering twice would replace type records that live components still point at.
    static bool done = false;
    if (done) return;
    done = true;
    auto& registry = ComponentRegistry::Instance();
    // Mass 0 is accepted: a dynamic body then keeps the mass Box2D derives from its solid shapes
    // at density 1, so a single 2 by 1 box weighs 2.
    registry.Add<Rigidbody>("Rigidbody")
        .Custom("bodyType",
                [](Rigidbody& rb, const Json& j, const FieldReader& r) {
                    // The match is exact and case-sensitive: "dynamic" reaches Fail and leaves
                    // bodyType as it was.
                    std::string name;
                    ReadField(j, name, r);
                    if (name == "Dynamic")
                        rb.bodyType = BodyType::Dynamic;
                    else if (name == "Kinematic")
                        rb.bodyType = BodyType::Kinematic;
                    else if (name == "Static")
                        rb.bodyType = BodyType::Static;
                    else
                        r.Fail("bodyType must be \"Dynamic\", \"Kinematic\" or \"Static\", not \"" + name + "\"");
                })
        // Box2D refuses negative damping.
        .Field("mass", &Rigidbody::mass, Limits{0, kLargestAuthoredNumber})
        .Field("linearDamping", &Rigidbody::linearDamping, Limits{0, kLargestAuthoredNumber})
        .Field("angularDamping", &Rigidbody::angularDamping, Limits{0, kLargestAuthoredNumber})
        .Field("gravityScale", &Rigidbody::gravityScale)
        .Field("freezeRotation", &Rigidbody::freezeRotation);
    registry.Add<BoxCollider>("BoxCollider")
        .Field("size", &BoxCollider::size, Limits{0, kLargestCoordinate})
        .Field("offset", &BoxCollider::offset, kCoordinateLimits)
        .Custom("isTrigger", [](BoxCollider& c, const Json& j, const FieldReader& r) {
            // A trigger's fixture becomes a sensor of zero density, so it adds nothing to its
            // body's mass.
            bool trigger = false;
            ReadField(j, trigger, r);
            c.SetTrigger(trigger);
        });
}

}  // namespace ct
