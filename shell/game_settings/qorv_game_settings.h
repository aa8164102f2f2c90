#pragma once
// The game-settings service: holds the designers' settings asset for the run, carries the flag
// by which the splash screen reports itself loaded, and starts the cloud-services client.
//
// The bootstrap creates it as a root singleton at the first scene. At its start it loads the
// asset "QorvGameSettings" once. When that asset is missing (or is not a QorvGameSettingsSo),
// it writes "<color=red>[QorvGameSettings] QorvSettings Not Loaded == null</color>" to the error
// log once and `qorvGameSettingsSo` stays none for good; the loader then waits at its start gate.
// Either way it goes on to InitServices.
//
// InitServices is fire-and-forget: its first step is a wait of 10 frames on the frame loop (the
// hand-off runs as a frame-loop task rather than through a worker thread, so every run is the
// same), so it resumes on the main thread in the task phase 10 frames later; it then asks the
// cloud-services client (sdk/cloud_services.h) to initialise and waits for the answer. Any
// exception on the way (including a failed initialisation) goes to QorvLog::LogException and the
// flow ends; nothing else changes and nothing waits for it. It touches no state of this component,
// so it may outlive it.
#include <string>

#include "core/base/qorv_singleton.h"
#include "engine/base/handle.h"
#include "engine/render/color.h"
#include "shell/game_settings/qorv_game_settings_so.h"

namespace Qorv::QorvCore::Scripts::GameSettings {

class QorvGameSettings : public Patterns::QorvSingleton<QorvGameSettings> {
    RW_COMPONENT("Qorv.QorvCore.Scripts.GameSettings.QorvGameSettings")
public:
    static constexpr char kSettingsAssetName[] = "QorvGameSettings";
    static constexpr char kLogSystem[] = "QorvGameSettings";

    // The loaded settings asset; none until the start, and none for good when it is missing.
    engine::Ref<QorvGameSettingsSo> qorvGameSettingsSo;
    // Set by the splash screen when it starts; the loader waits for it.
    bool splashScreenLoaded = false;

    // The asset's splash colour; all 0 while no asset is loaded.
    engine::Color SplashScreenColor() const;
    // The application's version as the platform reports it.
    static std::string AppVersion();

    // Starts the delayed initialisation of the cloud-services client (see the top of the file).
    static void InitServices();

    void OnStarted() override;
};

}  // namespace Qorv::QorvCore::Scripts::GameSettings
