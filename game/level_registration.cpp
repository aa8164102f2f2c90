/*
 * Fills two engine registries for the level, one of component types and one of types with bindable
 * calls, and touches no game objects.
 */
#include "game/level_registration.h"

#include "engine/data/component_types.h"
#include "engine/events/bindable_ops.h"
#include "game/game_loader.h"
#include "game/game_state.h"
#include "game/tutorial.h"
#include "game/villager.h"

namespace Qorv_Rillwright::Scripts {

void RegisterLevelTypes() {
    // No short name is passed here, unlike the four registrations that follow.
    engine::ComponentTypes::Register<GameLoader>();
    engine::ComponentTypes::Register<GameState>("GameState");
    engine::ComponentTypes::Register<Logic::Tutorial>("Tutorial");
    engine::ComponentTypes::Register<Logic::Villagers::Villager>("Villager");
    engine::ComponentTypes::Register<Logic::Villagers::VillagerAnimator>("VillagerAnimator");
    engine::BindableOps::Register<Logic::Tutorial>();
    engine::BindableOps::Register<Logic::Villagers::Villager>();
}

}  // namespace Qorv_Rillwright::Scripts
