#include "engine/engine_modules.h"

#include "engine/physics/physics.h"

namespace engine {

void InstallDefaultModules(World& world) {
    // Contacts are delivered before the routines that wait for the physics step.
    InstallPhysicsModule(world);
}

}  // namespace engine
