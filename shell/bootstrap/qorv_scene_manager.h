#pragma once
// Static service that loads and unloads scenes additively by name on top of the engine's scenes.
// Requests are keyed by scene name: a second request for a scene still loading (or unloading)
// joins the pending one instead of starting another engine operation, and every callback of a
// request runs once when the engine reports the scene. It records every loaded scene and
// re-raises the engine's scene events as its own. State lives in the current world.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/scene.h"

namespace Qorv::QorvCore::Scripts::Core {

class QorvSceneManager {
public:
    using LoadCallback = std::function<void(engine::Scene*)>;
    using UnloadCallback = std::function<void()>;

    static constexpr std::string_view kSceneExtension = ".scene";

    // Runs the one-time set-up (subscribing to the engine's scene events) and logs "init".
    static void Init();
    static void LoadAdditively(const std::string& sceneName, LoadCallback callback = nullptr,
                               bool notLoadIfLoaded = false);
    static void Unload(const std::string& sceneName, UnloadCallback callback = nullptr);
    static void Unload(engine::Scene* scene, UnloadCallback callback = nullptr);
    // First open scene with exactly that name, or none.
    static engine::Scene* GetSceneIfOpen(std::string_view sceneName);
    static void Log(std::string_view message);

    static engine::Event<const std::string&, engine::LoadSceneMode>& SceneLoadCompleted();
    static engine::Event<const std::string&>& SceneUnloadCompleted();
    static engine::Event<engine::Scene*, engine::Scene*>& ActiveSceneChanged();

    static const std::vector<engine::Scene*>& AdditiveScenes();
    static size_t PendingLoadRequests();
    static size_t PendingUnloadRequests();

private:
    struct State;
    static State& Get();
    static void OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode);
    static void OnSceneUnloaded(engine::Scene* scene);
    static void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);
};

}  // namespace Qorv::QorvCore::Scripts::Core
