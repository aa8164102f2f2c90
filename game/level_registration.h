#pragma once
// Registers the level's designer types: GameState, Tutorial (with its bindable OnEnablePlayer),
// Villager (with Celebrate) and VillagerAnimator, by full and short names. Call once from the
// start-up table, before any designer data is loaded; calling it again changes nothing.
namespace Qorv_Rillwright::Scripts {

void RegisterLevelTypes();

}  // namespace Qorv_Rillwright::Scripts
