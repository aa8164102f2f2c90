#pragma once
// Registers the physics component types designer data may place (Rigidbody, SphereCollider,
// BoxCollider, CapsuleCollider; full and short names). Called once from the start-up table;
// registering again replaces the entries.
namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
