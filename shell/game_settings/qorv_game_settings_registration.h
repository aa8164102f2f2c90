#pragma once
// Registers the game-settings types with the engine: the settings asset type
// "QorvGameSettingsSo" (so "QorvGameSettings" can be loaded) and the component
// "Qorv.QorvCore.Scripts.GameSettings.QorvGameSettings". Call once from the start-up table,
// before any designer data is loaded; calling it again re-registers the same entries.
namespace Qorv::QorvCore::Scripts::GameSettings {

void RegisterGameSettingsTypes();

}  // namespace Qorv::QorvCore::Scripts::GameSettings
