#include "engine/engine_modules.h"

#include "engine/async/async_modules.h"
#include "engine/physics/physics.h"

namespace engine {

void InstallDefaultModules(World& world) {
    // Tasks resume before routines; physics contacts are delivered before the routines that wait
    // for the physics step (the routine runner runs its physics waits in its own later hook).
    InstallAsyncModules(world);
    InstallPhysicsModule(world);
}

}  // namespace engine
