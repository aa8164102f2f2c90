#pragma once
// Registers the designer component types of the sound manager (SoundManager,
// SoundManagerComponent) and of the play area (LocationController) by name. Called once from the
// start-up table; registering again replaces the entries.
namespace Qorv_Rillwright::Scripts::Core {

void RegisterSoundAndPlayAreaTypes();

}  // namespace Qorv_Rillwright::Scripts::Core
