/*
 * Binds each of the four component classes to its short name through one template call apiece, so
 * a new type needs its own line here.
 */
#include "engine/physics/physics_types.h"

#include "engine/data/component_types.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void RegisterPhysicsTypes() {
    ComponentTypes::Register<Rigidbody>("Rigidbody");
    ComponentTypes::Register<SphereCollider>("SphereCollider");
    ComponentTypes::Register<BoxCollider>("BoxCollider");
    ComponentTypes::Register<CapsuleCollider>("CapsuleCollider");
}

}  // namespace engine
