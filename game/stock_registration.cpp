/*
 * Connects the stock's types to three engine tables: PlayerData goes into the asset and bindable
 * operation tables, Storage and ScoreManager into the component table.
 */
#include "game/stock_registration.h"

#include "engine/data/component_types.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "game/player_data.h"
#include "game/score_manager.h"
#include "game/storage.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

void RegisterStockTypes() {
    engine::RegisterFieldAssetType<PlayerData>();
    engine::BindableOps::Register<PlayerData>();
    engine::ComponentTypes::Register<Storage>("Storage");
    engine::ComponentTypes::Register<ScoreManager>("ScoreManager");
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
