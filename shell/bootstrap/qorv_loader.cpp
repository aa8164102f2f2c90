#include "shell/bootstrap/qorv_loader.h"

#include <stdexcept>

#include "analytics/qorv_analytics_application.h"
#include "core/base/qorv_log.h"
#include "core/base/qorv_root_for_singletons.h"
#include "engine/async/task_waits.h"
#include "engine/save/persistent_data.h"
#include "engine/save/save_store.h"
#include "shell/bootstrap/qorv_game_core.h"
#include "shell/bootstrap/qorv_scene_manager.h"
#include "shell/game_settings/qorv_game_settings.h"
#include "shell/game_settings/qorv_game_settings_so.h"
#include "shell/loading_steps/qorv_packet_loader.h"

namespace Qorv::QorvCore::Scripts::Core {
namespace {

using GameSettings::QorvGameSettings;
using GameSettings::QorvGameSettingsSo;
using Log::QorvLog;
using LS = QorvLoader::QorvLoaderState;
using ::Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application::
    QorvAnalyticsApplication;

struct LoaderStatics {
    QorvLoaderLists lists;
    QorvLoader::CounterStore counter_store;
};

LoaderStatics& Statics() {
    return engine::World::Current().Statics<LoaderStatics>();
}

int ReadCounter(const std::string& key, int fallback) {
    auto& store = Statics().counter_store;
    return store.get ? store.get(key, fallback)
                     : engine::PersistentData::SaveStore().GetInt(key, fallback);
}

void WriteCounter(const std::string& key, int value) {
    auto& store = Statics().counter_store;
    if (store.set) {
        store.set(key, value);
    } else {
        engine::PersistentData::SaveStore().SetInt(key, value);
    }
}

QorvGameSettingsSo* SettingsAsset() {
    if (!QorvGameSettings::HasInstance()) return nullptr;
    QorvGameSettings* settings = QorvGameSettings::Instance();
    return settings ? settings->qorvGameSettingsSo.get() : nullptr;
}

}  // namespace

QorvLoader::QorvLoader(const QorvLoader& other)
    : engine::Component(other), packetLoader(other.packetLoader), coreCamera(other.coreCamera) {}

const char* QorvLoader::ToString(QorvLoaderState state) {
    switch (state) {
        case LS::Unknown: return "Unknown";
        case LS::LoadingSaveLoad: return "LoadingSaveLoad";
        case LS::LoadingAnalytics: return "LoadingAnalytics";
        case LS::LoadingDebugUi: return "LoadingDebugUi";
        case LS::LoadingAdditionalSystems: return "LoadingAdditionalSystems";
        case LS::LoadingExternalPackages: return "LoadingExternalPackages";
        case LS::LoadedCore: return "LoadedCore";
        case LS::LoadedGame: return "LoadedGame";
    }
    return "?";
}

void QorvLoader::Log(std::string_view message) {
    if (QorvGameCore::isDebugBuild()) QorvLog::Log("#1a73a3", "[Qorv] loading: ", message);
}

void QorvLoader::LogError(std::string_view message) {
    QorvLog::LogError("[Qorv] loading error: ", message);
}

// --- registration lists ---------------------------------------------------------------------

QorvLoaderLists& QorvLoader::Lists() {
    return Statics().lists;
}
RegistrationList<AnalyticsProviderFactory>& QorvLoader::AnalyticsInitializeFuncList() {
    return Lists().AnalyticsInitializeFuncList;
}
RegistrationList<LoaderAction>& QorvLoader::AfterAnalyticsInitializeFuncList() {
    return Lists().AfterAnalyticsInitializeFuncList;
}
RegistrationList<LoaderAction>& QorvLoader::SystemsInitializeFuncListFirstPriority() {
    return Lists().SystemsInitializeFuncListFirstPriority;
}
RegistrationList<LoaderAction>& QorvLoader::SystemsInitializeFuncList() {
    return Lists().SystemsInitializeFuncList;
}
RegistrationList<ProgressReceiver>& QorvLoader::UpdateStateLoaderFuncList() {
    return Lists().UpdateStateLoaderFuncList;
}
RegistrationList<LoaderAction>& QorvLoader::SystemsInitializeFuncListLastPriority() {
    return Lists().SystemsInitializeFuncListLastPriority;
}
RegistrationList<LoaderAction>& QorvLoader::SystemsInitializeFuncListInGameSystems() {
    return Lists().SystemsInitializeFuncListInGameSystems;
}
GameStartAction& QorvLoader::GameStartActionAfterLoadCores() {
    return Lists().GameStartActionAfterLoadCores;
}
LoaderAction& QorvLoader::BuildWindowsInLoadedCore() {
    return Lists().BuildWindowsInLoadedCore;
}
bool QorvLoader::AppendAnalyticsFactory(AnalyticsProviderFactory factory) {
    return AppendToList(AnalyticsInitializeFuncList(), std::move(factory),
                        "AnalyticsInitializeFuncList");
}
bool QorvLoader::AppendAfterAnalytics(LoaderAction action) {
    return AppendToList(AfterAnalyticsInitializeFuncList(), std::move(action),
                        "AfterAnalyticsInitializeFuncList");
}
bool QorvLoader::AppendFirstPriority(LoaderAction action) {
    return AppendToList(SystemsInitializeFuncListFirstPriority(), std::move(action),
                        "SystemsInitializeFuncListFirstPriority");
}
bool QorvLoader::AppendNormalPriority(LoaderAction action) {
    return AppendToList(SystemsInitializeFuncList(), std::move(action),
                        "SystemsInitializeFuncList");
}
bool QorvLoader::AppendLastPriority(LoaderAction action) {
    return AppendToList(SystemsInitializeFuncListLastPriority(), std::move(action),
                        "SystemsInitializeFuncListLastPriority");
}
bool QorvLoader::AppendInGameSystem(LoaderAction action) {
    return AppendToList(SystemsInitializeFuncListInGameSystems(), std::move(action),
                        "SystemsInitializeFuncListInGameSystems");
}
bool QorvLoader::AppendUpdateStateLoader(ProgressReceiver receiver) {
    return AppendToList(UpdateStateLoaderFuncList(), std::move(receiver),
                        "UpdateStateLoaderFuncList");
}

void QorvLoader::SetCounterStore(CounterStore store) {
    Statics().counter_store = std::move(store);
}

void QorvLoader::UpdateStateLoader(const std::string& message) {
    auto& list = UpdateStateLoaderFuncList();
    if (!list) return;
    const auto receivers = *list;
    for (const auto& receiver : receivers)
        if (receiver) receiver(message);
}

// --- lifecycle --------------------------------------------------------------------------------

void QorvLoader::OnCreated() {
    _timeStart = engine::Time::realtimeUs();
    Log("OnCreated");
}

void QorvLoader::OnStarted() {
    Log("OnStarted");
}

void QorvLoader::OnFrame() {
    if (QorvGameCore::State() != QorvGameCore::CoreState::LoadedWaitSystems) return;
    if (!QorvGameSettings::HasInstance()) {
        Log("wait settings instance");
        return;
    }
    QorvGameSettingsSo* asset = SettingsAsset();
    if (!asset) {
        Log("wait settings resource");
        return;
    }
    if (State() != LS::Unknown || first_request_issued_) return;
    if (coreCamera) coreCamera->SetBackgroundColor(asset->splashScreenColor);
    first_request_issued_ = true;
    FirstRequest(engine::Ref<QorvLoader>(this));
}

void QorvLoader::OnDestroyed() {
    auto& lists = Lists();
    lists.AnalyticsInitializeFuncList.reset();
    lists.SystemsInitializeFuncListFirstPriority.reset();
    lists.SystemsInitializeFuncList.reset();
    lists.UpdateStateLoaderFuncList.reset();
    lists.SystemsInitializeFuncListLastPriority.reset();
}

// --- states -----------------------------------------------------------------------------------

engine::FireAndForget QorvLoader::FirstRequest(engine::Ref<QorvLoader> self) {
    // The hand-off runs as a frame-loop task: the request lands at the next task phase.
    co_await engine::Yield();
    if (self) self->SetState(LS::LoadingSaveLoad);
}

void QorvLoader::SetState(QorvLoaderState value) {
    Log(ToString(value));
    _state.store(value);
    RunState(engine::Ref<QorvLoader>(this));
}

engine::FireAndForget QorvLoader::RunState(engine::Ref<QorvLoader> self) {
    co_await engine::SwitchToMainThread();
    if (!self) co_return;
    const LS state = self->State();
    Log(std::string("QorvLoaderState run: ") + ToString(state));
    switch (state) {
        case LS::Unknown: break;
        case LS::LoadingSaveLoad: self->LoadingSaveLoad(); break;
        case LS::LoadingAnalytics:
            self->LoadingAnalytics();
            co_await engine::Yield();
            if (self) self->SetState(LS::LoadingDebugUi);
            break;
        case LS::LoadingDebugUi: {
            auto splash_loaded = [] {
                return QorvGameSettings::HasInstance() &&
                       QorvGameSettings::Instance()->splashScreenLoaded;
            };
            while (!splash_loaded())
                co_await engine::DelayFrame(5);
            if (!self) co_return;
            self->PlaceDebugOverlays();
            self->SetState(LS::LoadingAdditionalSystems);
            break;
        }
        case LS::LoadingAdditionalSystems:
            RunGuarded(SystemsInitializeFuncListFirstPriority());
            co_await engine::Yield();
            RunGuarded(SystemsInitializeFuncList());
            co_await engine::Yield();
            RunGuarded(SystemsInitializeFuncListLastPriority());
            co_await engine::Yield();
            RunGuarded(SystemsInitializeFuncListInGameSystems());
            if (self) self->SetState(LS::LoadingExternalPackages);
            break;
        case LS::LoadingExternalPackages: self->LoadingExternalPackages(); break;
        case LS::LoadedCore: self->LoadedCore(); break;
        case LS::LoadedGame: engine::Destroy(&self->gameObject(), 0.1f); break;
        default: throw std::out_of_range("value: " + std::to_string(static_cast<int32_t>(state)));
    }
}

void QorvLoader::LoadingSaveLoad() {
    Log("LoadingSaveLoad start");
    const int i = ReadCounter(kLaunchCounterKey, 0) + 1;
    Log("LoadingSaveLoad i:" + std::to_string(i));
    WriteCounter(kLaunchCounterKey, i);
    const int r = ReadCounter(kLaunchCounterKey, 0);
    if (r == i) {
        Log("LoadingSaveLoad save load:" + std::to_string(r));
    } else {
        LogError("LoadingSaveLoad save load error:" + std::to_string(i) + "!=" + std::to_string(r));
    }
    SetState(LS::LoadingAnalytics);
}

void QorvLoader::LoadingAnalytics() {
    QorvAnalyticsApplication::ProviderList providers;
    if (auto& factories = AnalyticsInitializeFuncList()) {
        const auto list = *factories;
        for (const auto& factory : list) {
            try {
                if (auto provider = factory ? factory() : nullptr) providers.push_back(provider);
            } catch (const std::exception& e) {
                QorvLog::LogException(e);
            } catch (...) {
                QorvLog::LogException(std::current_exception());
            }
        }
    }
    AnalyticsInitializeFuncList().reset();
    QorvGameSettingsSo* asset = SettingsAsset();
    if (asset && asset->qorvAnalyticsEnabled) QorvAnalyticsApplication::Initialize(true, providers);
    RunGuarded(AfterAnalyticsInitializeFuncList());
}

void QorvLoader::PlaceDebugOverlays() {
    QorvGameSettingsSo* asset = SettingsAsset();
    if (!asset) return;
    const bool debug = QorvGameCore::isDebugBuild();
    const bool console = debug ? asset->debugConsoleInDebug : asset->debugConsoleInRelease;
    const bool fps = debug ? asset->fpsConsoleInDebug : asset->fpsConsoleInRelease;
    engine::Transform* root = Patterns::QorvRootForSingletons::Instance();
    if (fps && asset->fpsConsolePrefab)
        engine::World::Current().Instantiate(*asset->fpsConsolePrefab, root, true);
    if (console && asset->debugConsolePrefab)
        engine::World::Current().Instantiate(*asset->debugConsolePrefab, root, true);
}

void QorvLoader::LoadingExternalPackages() {
    if (!packetLoader) {
        UpdateStateLoader("Загрузка...");
        PacketsFinished(engine::Ref<QorvLoader>(this));
        return;
    }
    engine::Ref<QorvLoader> self(this);
    packets_done_token_ = packetLoader->allPacketLoaded.AddListener([self] {
        if (self) PacketsFinished(self);
    });
    progress_token_ = packetLoader->handleGlobalProgressState.AddListener(
        [](const std::string& text) { UpdateStateLoader(text); });
    packetLoader->LoadPacket();
}

engine::FireAndForget QorvLoader::PacketsFinished(engine::Ref<QorvLoader> self) {
    if (self && self->packetLoader) {
        self->packetLoader->allPacketLoaded.RemoveListener(self->packets_done_token_);
        self->packetLoader->handleGlobalProgressState.RemoveListener(self->progress_token_);
    }
    co_await engine::Delay(1);
    if (self) self->SetState(LS::LoadedCore);
}

void QorvLoader::LoadedCore() {
    if (const auto& build_windows = BuildWindowsInLoadedCore()) build_windows();
    QorvGameCore::SetLoadedAllSystems();
    auto finish = MakeFinishCallback();
    if (auto& start = GameStartActionAfterLoadCores()) {
        start(finish);
    } else {
        finish();
    }
}

std::function<void()> QorvLoader::MakeFinishCallback() {
    engine::Ref<QorvLoader> self(this);
    engine::Ref<engine::Object> camera_object;
    if (coreCamera) camera_object = &coreCamera->gameObject();
    const int64_t time_start = _timeStart;
    auto done = std::make_shared<bool>(false);
    return [self, camera_object, time_start, done] {
        if (*done) return;  // the game may call it more than once; the work runs once
        *done = true;
        Finish(self, camera_object, time_start);
    };
}

engine::FireAndForget QorvLoader::Finish(engine::Ref<QorvLoader> self,
                                         engine::Ref<engine::Object> camera_object,
                                         int64_t time_start_us) {
    if (camera_object) engine::Destroy(camera_object.get());
    co_await engine::Yield();
    if (self) self->SetState(LS::LoadedGame);
    const int64_t elapsed_us = engine::Time::realtimeUs() - time_start_us;
    const int64_t remaining_us = std::clamp<int64_t>(1000000 - elapsed_us, 0, 1000000);
    if (remaining_us > 0) co_await engine::Delay(static_cast<int>((remaining_us + 999) / 1000));
    QorvSceneManager::Unload(std::string(QorvGameSettingsSo::SplashScreenSceneName), nullptr);
}

}  // namespace Qorv::QorvCore::Scripts::Core
