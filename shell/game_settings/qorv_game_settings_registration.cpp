/*
 * Registers the settings asset type together with the component that loads an asset of that type
 * at its start, so both are known by then.
 */
#include "shell/game_settings/qorv_game_settings_registration.h"

#include "engine/data/component_types.h"
#include "engine/data/field_asset.h"
#include "shell/game_settings/qorv_game_settings.h"
#include "shell/game_settings/qorv_game_settings_so.h"

namespace Qorv::QorvCore::Scripts::GameSettings {

void RegisterGameSettingsTypes() {
    engine::RegisterFieldAssetType<QorvGameSettingsSo>();
    engine::ComponentTypes::Register<QorvGameSettings>();
}

}  // namespace Qorv::QorvCore::Scripts::GameSettings
