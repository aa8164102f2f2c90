/*
 * Registers ParticleController with the engine's component types; it creates no pool list itself.
 */
#include "game/pool_types.h"

#include "engine/data/component_types.h"
#include "game/particle_controller.h"

namespace Qorv_Rillwright::Scripts::Core {

void RegisterPoolTypes() {
    engine::ComponentTypes::Register<ParticleController>();
}

}  // namespace Qorv_Rillwright::Scripts::Core
