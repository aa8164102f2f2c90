#include "shell/bootstrap/qorv_game_core.h"

#include "analytics/qorv_analytics_application.h"
#include "core/base/core_state_source.h"
#include "core/base/qorv_behavior.h"
#include "core/base/qorv_log.h"
#include "core/base/qorv_root_for_singletons.h"
#include "core/routines/qorv_main_thread_dispatcher.h"
#include "core/routines/qorv_routines.h"
#include "engine/async/task_waits.h"
#include "sdk/platform.h"
#include "shell/bootstrap/qorv_scene_manager.h"
#include "shell/game_settings/qorv_game_settings.h"
#include "shell/game_settings/qorv_game_settings_so.h"

namespace Qorv::QorvCore::Scripts::Core {
namespace {

using GameSettings::QorvGameSettings;
using GameSettings::QorvGameSettingsSo;
using Patterns::QorvRootForSingletons;
using ::Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application::
    QorvAnalyticsApplication;
using ::Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvBehavior::QorvUpdateLoop;
using QorvAsync::QorvRoutineQueue;
using QorvAsync::QorvRoutines;
using QorvAsync::Threads::QorvMainThreadDispatcherPlayMode;
using QorvAsync::Threads::VqMainThreadDispatcher;

struct CoreStatics {
    engine::Ref<QorvGameCore> instance;  // _sInstance
    QorvGameCore::CoreState state = QorvGameCore::CoreState::Unknown;
    bool is_debug_build = true;
    bool is_editor_start = false;
    std::string active_scene_name_in_editor;
    std::vector<std::string> additional_scenes_in_editor;
    engine::EventToken core_loaded = 0;
    bool core_loaded_subscribed = false;
};

CoreStatics& Statics() {
    return engine::World::Current().Statics<CoreStatics>();
}

}  // namespace

const char* QorvGameCore::ToString(CoreState state) {
    switch (state) {
        case CoreState::Unknown: return "Unknown";
        case CoreState::Starting: return "Starting";
        case CoreState::LoadedWaitSystems: return "LoadedWaitSystems";
        case CoreState::LoadedAllSystems: return "LoadedAllSystems";
    }
    return "Unknown";
}

void QorvGameCore::Log(std::string_view message) {
    Log::QorvLog::Log("#3399ff", "[Qorv] core", message);
}

void QorvGameCore::OnCreated() {
    gameObject().SetHideFlags(engine::kDontSave | engine::kHideInInspector);
}

void QorvGameCore::RegisterAtStartup() {
    auto& s = Statics();
    s.is_debug_build = sdk::Platform::isDebugBuild();
    Log("RegisterAtStartup");
    s.state = CoreState::Starting;
    QorvSceneManager::Init();
    // The waiting behaviours of the core read the core state through this seam.
    CoreStateSource::Register([] { return State() == CoreState::LoadedAllSystems; });
}

void QorvGameCore::OnCodeLoaded() {
    Log("OnCodeLoaded");
}
void QorvGameCore::OnBeforeSplash() {
    Log("OnBeforeSplash");
}
void QorvGameCore::OnAfterFirstScene() {
    Log("OnAfterFirstScene");
}

void QorvGameCore::OnBeforeFirstScene() {
    Log("OnBeforeFirstScene");
    InitInstance();
    auto& s = Statics();
    if (!s.core_loaded_subscribed) {
        s.core_loaded_subscribed = true;
        s.core_loaded = engine::World::Current().sceneLoaded().Add(&QorvGameCore::CoreLoaded);
    }
}

void QorvGameCore::InitInstance() {
    engine::Object* core = engine::Object::Create("[Qorv] GameCore");
    Statics().instance = core->AddComponent<QorvGameCore>();
    QorvRootForSingletons::Initialize();
    VqMainThreadDispatcher::Initialize();
    if (auto* dispatcher = QorvMainThreadDispatcherPlayMode::Instance())
        dispatcher->transform().SetParent(QorvRootForSingletons::Instance(), true);
    QorvUpdateLoop::InstantiateSingleton(true);
    engine::World::Current().MakePersistent(*core);
}

void QorvGameCore::CoreLoaded(engine::Scene* /*scene*/, engine::LoadSceneMode /*mode*/) {
    auto& s = Statics();
    engine::World::Current().sceneLoaded().Remove(s.core_loaded);
    InitSystems();
    QorvSceneManager::LoadAdditively(
        QorvGameSettingsSo::SplashScreenSceneName,
        [](engine::Scene* splash) {
            Log(splash->name() + "loaded");
            engine::World::Current().SetActiveScene(splash);
        },
        false);
}

void QorvGameCore::InitSystems() {
    QorvRoutines::InstantiateSingleton(true);
    QorvRoutineQueue::InstantiateSingleton(true);
    QorvGameSettings::InstantiateSingleton(true);
    QorvAnalyticsApplication::InstantiateSingleton(true);
    SetState(CoreState::LoadedWaitSystems);
}

QorvGameCore::CoreState QorvGameCore::State() {
    return Statics().state;
}

void QorvGameCore::SetState(CoreState state) {
    Statics().state = state;
    Log(std::string("State:") + ToString(state));
}

void QorvGameCore::SetLoadedAllSystems() {
    if (State() == CoreState::LoadedWaitSystems) SetState(CoreState::LoadedAllSystems);
}

engine::Task<void> QorvGameCore::WaitLoadAll() {
    do {
        co_await engine::Yield();
    } while (State() != CoreState::LoadedAllSystems);
}

QorvGameCore* QorvGameCore::Instance() {
    QorvGameCore* core = Statics().instance.get();
    if (!core) engine::Log::Error("QorvGameCore Instance null");
    return core;
}

bool QorvGameCore::isDebugBuild() {
    return Statics().is_debug_build;
}
bool QorvGameCore::isEditorStart() {
    return Statics().is_editor_start;
}
const std::string& QorvGameCore::ActiveSceneNameInEditor() {
    return Statics().active_scene_name_in_editor;
}
const std::vector<std::string>& QorvGameCore::AdditionalScenesInEditor() {
    return Statics().additional_scenes_in_editor;
}

engine::StartupModule QorvGameCoreStartupModule() {
    return {"QorvGameCore",
            &QorvGameCore::RegisterAtStartup,
            &QorvGameCore::OnCodeLoaded,
            &QorvGameCore::OnBeforeSplash,
            &QorvGameCore::OnBeforeFirstScene,
            &QorvGameCore::OnAfterFirstScene};
}

}  // namespace Qorv::QorvCore::Scripts::Core
