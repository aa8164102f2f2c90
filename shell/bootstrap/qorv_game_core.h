#pragma once
// Starts the application from the engine's start-up hooks: sets up the scene service, creates
// the core services in a fixed order under the persistent root, keeps the core state the loader
// and the waiting behaviours wait on, and loads the splash scene once the first scene is in.
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/base/world.h"

namespace Qorv::QorvCore::Scripts::Core {

class QorvGameCore : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.Scripts.Core.QorvGameCore")

    enum class CoreState : int32_t {
        Unknown = 0,
        Starting = 1,
        LoadedWaitSystems = 2,
        LoadedAllSystems = 3,
    };

    // Start-up hooks.
    static void RegisterAtStartup();
    static void OnCodeLoaded();
    static void OnBeforeSplash();
    static void OnBeforeFirstScene();
    static void OnAfterFirstScene();

    static CoreState State();
    // Stores the state and writes the core line "State:" + its name.
    static void SetState(CoreState state);
    // LoadedWaitSystems → LoadedAllSystems; any other state is left as it is.
    static void SetLoadedAllSystems();
    // Tests the state once per frame, from the next frame on, until LoadedAllSystems.
    static engine::Task<void> WaitLoadAll();
    // The core component; none (with an error line) before OnBeforeFirstScene.
    static QorvGameCore* Instance();
    static void Log(std::string_view message);

    static bool isDebugBuild();
    static bool isEditorStart();
    static const std::string& ActiveSceneNameInEditor();
    static const std::vector<std::string>& AdditionalScenesInEditor();

    static const char* ToString(CoreState state);

protected:
    void OnCreated() override;

private:
    static void InitInstance();
    static void InitSystems();
    static void CoreLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
};

// The engine's start-up table entry of the core.
engine::StartupModule QorvGameCoreStartupModule();

}  // namespace Qorv::QorvCore::Scripts::Core
