#pragma once
// Registers the level blackboard and the carried stock for designer data: the settings asset
// type "PlayerData" (with its bindable operation "EndLevel") and the components Storage and
// ScoreManager (also under their short names).
namespace Qorv_Rillwright::Scripts::Logic::Players {

void RegisterStockTypes();

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
