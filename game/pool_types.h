#pragma once
// Registers the pool's designer component types (ParticleController) by name. Called once from
// the start-up table; registering again replaces the entries.
namespace Qorv_Rillwright::Scripts::Core {

void RegisterPoolTypes();

}  // namespace Qorv_Rillwright::Scripts::Core
