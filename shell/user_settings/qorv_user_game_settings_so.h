#pragma once
// The designers' list of user setups, loaded by the name "QorvUserGameSettings":
//     {"type": "QorvUserGameSettingsSo",
//      "setups": [{"Id": "<save key>", "Name": "<label>", "StateChange": [listeners]}, ...]}
// Setups keep designer order. The asset also holds their run-time values for the whole run.
#include <string_view>
#include <vector>

#include "engine/data/field_asset.h"
#include "shell/user_settings/qorv_user_game_setup.h"

namespace Qorv::QorvCore {

class QorvUserGameSettingsSo : public engine::Asset {
    RW_ASSET_TYPE("QorvUserGameSettingsSo")

    static constexpr std::string_view kAssetName = "QorvUserGameSettings";

    std::vector<QorvUserGameSetup> setups;

    RW_FIELDS(QorvUserGameSettingsSo, setups)
};

}  // namespace Qorv::QorvCore
