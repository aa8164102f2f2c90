/*
 * Enters the sound and play area components in the engine's type table.
 */
#include "game/sound_and_play_area_types.h"

#include "engine/data/component_types.h"
#include "game/location_controller.h"
#include "game/sound_manager.h"
#include "game/sound_manager_component.h"

namespace Qorv_Rillwright::Scripts::Core {

void RegisterSoundAndPlayAreaTypes() {
    engine::ComponentTypes::Register<SoundManager>();
    engine::ComponentTypes::Register<SoundManagerComponent>();
    // LocationController is declared in the global namespace, hence the leading colons.
    engine::ComponentTypes::Register<::LocationController>();
}

}  // namespace Qorv_Rillwright::Scripts::Core
