#pragma once
// The application's loading sequence: a component placed in the first scene with the camera that
// shows the splash colour. Once the core state is LoadedWaitSystems and the game settings are
// in, it runs its states strictly in order (save-store self-test, analytics, debug overlays,
// registered modules, loading steps, UI windows, hand-over to the game), then removes the core
// camera, unloads the splash scene and destroys itself.
//
// Timing notes:
// - The first state request is handed to the frame loop and runs at the next frame's task
//   phase; it is issued once.
// - The splash stays at least one second after the loader's creation, measured on the engine's
//   monotonic clock (a wall clock that steps back cannot hold the splash for hours); the rest of
//   that second is waited in scaled time.
// - The finish callback does its work once, however often the game calls it, and touches the
//   loader and the camera only through handles.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/async/task.h"
#include "engine/base/world.h"
#include "engine/data/fields.h"
#include "engine/render/camera.h"
#include "shell/bootstrap/qorv_loader_lists.h"
#include "shell/loading_steps/qorv_packet_loader.h"

namespace Qorv::QorvCore::Scripts::Core {

class QorvLoader : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.Scripts.Core.QorvLoader")

    enum class QorvLoaderState : int32_t {
        Unknown = 0,
        LoadingSaveLoad = 1,
        LoadingAnalytics = 2,
        LoadingDebugUi = 3,
        LoadingAdditionalSystems = 4,
        LoadingExternalPackages = 5,
        LoadedCore = 6,
        LoadedGame = 7,
    };

    static constexpr const char* kLaunchCounterKey = "Qorv_load_i";

    engine::Ref<SplashScreen::QorvPacketLoader> packetLoader;
    engine::Ref<engine::Camera> coreCamera;

    QorvLoader() = default;
    QorvLoader(const QorvLoader& other);

    QorvLoaderState State() const { return _state.load(); }
    // The state transition: logs, stores, then starts the state's work (at once on the main
    // thread). A value outside the enum raises std::out_of_range, which reaches the task
    // scheduler's unobserved-exception hook.
    void SetState(QorvLoaderState value);
    static void UpdateStateLoader(const std::string& message);
    static void Log(std::string_view message);
    static void LogError(std::string_view message);
    static const char* ToString(QorvLoaderState state);

    // The registration lists (static to the class; one set per world).
    static QorvLoaderLists& Lists();
    static RegistrationList<AnalyticsProviderFactory>& AnalyticsInitializeFuncList();
    static RegistrationList<LoaderAction>& AfterAnalyticsInitializeFuncList();
    static RegistrationList<LoaderAction>& SystemsInitializeFuncListFirstPriority();
    static RegistrationList<LoaderAction>& SystemsInitializeFuncList();
    static RegistrationList<ProgressReceiver>& UpdateStateLoaderFuncList();
    static RegistrationList<LoaderAction>& SystemsInitializeFuncListLastPriority();
    static RegistrationList<LoaderAction>& SystemsInitializeFuncListInGameSystems();
    static GameStartAction& GameStartActionAfterLoadCores();
    static LoaderAction& BuildWindowsInLoadedCore();
    // Appending that logs and drops the entry once the list has been released.
    static bool AppendAnalyticsFactory(AnalyticsProviderFactory factory);
    static bool AppendAfterAnalytics(LoaderAction action);
    static bool AppendFirstPriority(LoaderAction action);
    static bool AppendNormalPriority(LoaderAction action);
    static bool AppendLastPriority(LoaderAction action);
    static bool AppendInGameSystem(LoaderAction action);
    static bool AppendUpdateStateLoader(ProgressReceiver receiver);

    // The save store behind the launch counter; tests replace it to script a mismatch.
    struct CounterStore {
        std::function<int(const std::string&, int)> get;
        std::function<void(const std::string&, int)> set;
    };
    static void SetCounterStore(CounterStore store);

    RW_FIELDS(QorvLoader, packetLoader, coreCamera)

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    static engine::FireAndForget FirstRequest(engine::Ref<QorvLoader> self);
    static engine::FireAndForget RunState(engine::Ref<QorvLoader> self);
    static engine::FireAndForget PacketsFinished(engine::Ref<QorvLoader> self);
    static engine::FireAndForget Finish(engine::Ref<QorvLoader> self,
                                        engine::Ref<engine::Object> camera_object,
                                        int64_t time_start_us);
    void LoadingSaveLoad();
    void LoadingAnalytics();
    void PlaceDebugOverlays();
    void LoadingExternalPackages();
    void LoadedCore();
    std::function<void()> MakeFinishCallback();

    std::atomic<QorvLoaderState> _state{QorvLoaderState::Unknown};
    int64_t _timeStart = 0;  // monotonic microseconds at creation
    bool first_request_issued_ = false;
    engine::EventToken packets_done_token_ = 0;
    engine::EventToken progress_token_ = 0;
};

}  // namespace Qorv::QorvCore::Scripts::Core
