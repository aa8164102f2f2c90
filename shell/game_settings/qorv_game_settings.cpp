#include "shell/game_settings/qorv_game_settings.h"

#include <exception>

#include "core/base/qorv_log.h"
#include "engine/async/task.h"
#include "engine/async/task_waits.h"
#include "engine/data/resources.h"
#include "sdk/cloud_services.h"
#include "sdk/platform.h"

namespace Qorv::QorvCore::Scripts::GameSettings {
namespace {

using Log::QorvLog;

constexpr int kFramesBeforeServices = 10;

engine::FireAndForget StartCloudServices() {
    try {
        // The hand-off is a frame-loop wait, so the client is always used on the main thread and
        // the start lands on the same frame in every run.
        co_await engine::DelayFrame(kFramesBeforeServices);
        co_await sdk::CloudServices::InitializeAsync();
    } catch (...) {
        QorvLog::LogException(std::current_exception());
    }
}

}  // namespace

engine::Color QorvGameSettings::SplashScreenColor() const {
    const QorvGameSettingsSo* settings = qorvGameSettingsSo.get();
    return settings ? settings->splashScreenColor : engine::Color::Clear();  // the asset's default
}

std::string QorvGameSettings::AppVersion() {
    return sdk::Platform::version();
}

void QorvGameSettings::InitServices() {
    StartCloudServices();
}

void QorvGameSettings::OnStarted() {
    QorvSingleton::OnStarted();
    qorvGameSettingsSo = engine::Resources::Load<QorvGameSettingsSo>(kSettingsAssetName);
    if (!qorvGameSettingsSo) QorvLog::LogError(kLogSystem, "QorvSettings Not Loaded == null");
    QorvLog::Log(kLogSystem, "AppVersion:" + AppVersion());
    InitServices();
}

}  // namespace Qorv::QorvCore::Scripts::GameSettings
