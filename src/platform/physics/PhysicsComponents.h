#pragma once
// Registers the physics component types (bodies, colliders) with the component registry.
namespace ct {
void RegisterPhysicsComponents();
}  // namespace ct
