/*
 * Keeps two tables of pending requests, one for loads and one for unloads, keyed by scene name,
 * and lets the engine's scene events settle them. LoadAdditively and Unload add an entry and start
 * the engine operation; a further request for a pending name only adds its callback. OnSceneLoaded
 * and OnSceneUnloaded raise the matching event first, then take the entry out and run its
 * callbacks. The tables are reached through Get, whose first call in a world subscribes the
 * handlers.
 */
#include "shell/bootstrap/qorv_scene_manager.h"

#include <algorithm>
#include <cctype>

#include "core/base/qorv_log.h"
#include "engine/base/world.h"

namespace Qorv::QorvCore::Scripts::Core {

using Log::QorvLog;

struct QorvSceneManager::State {
    bool initialised = false;
    std::vector<engine::Scene*> additive_scenes;
    // In both maps an entry marks an operation as pending even when its callback list is empty.
    // Null callbacks are not stored, so the handlers call each one unchecked.
    std::map<std::string, std::vector<LoadCallback>> load_requests;
    std::map<std::string, std::vector<UnloadCallback>> unload_callbacks;
    engine::Event<const std::string&, engine::LoadSceneMode> scene_load_completed;
    engine::Event<const std::string&> scene_unload_completed;
    engine::Event<engine::Scene*, engine::Scene*> active_scene_changed;
};

namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char may hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string RemoveAll(std::string text, const std::string& key) {
    // An empty key would be found again and again without shortening the text, so the loop would
    // not end.
    if (key.empty()) return text;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
        text.erase(at, key.size());
    return text;
}

// A key matches a scene's path when removing it leaves only the extension, with or without
// the assets root in front.
bool KeyMatchesPath(const std::string& key, const std::string& path) {
    // The key is removed before lowering, so its case must match the path, while the rest matches
    // in any case. Key "Scenes/Menu" takes "Assets/Scenes/Menu.scene" down to "assets/.scene", a
    // match; key "Menu" leaves "assets/scenes/.scene", no match.
    const std::string rest = Lower(RemoveAll(path, key));
    const std::string ext = Lower(QorvSceneManager::kSceneExtension);
    return rest == ext || rest == "assets/" + ext;
}

}  // namespace

QorvSceneManager::State& QorvSceneManager::Get() {
    auto& state = engine::World::Current().Statics<State>();
    // The flag is part of the world's own state, so each world gets its subscriptions once; a
    // second set would handle every scene event twice.
    if (!state.initialised) {
        state.initialised = true;
        state.scene_load_completed.Add([](const std::string&, engine::LoadSceneMode) {});
        state.scene_unload_completed.Add([](const std::string&) {});
        state.active_scene_changed.Add([](engine::Scene*, engine::Scene*) {});
        auto& world = engine::World::Current();
        world.sceneLoaded().Add(&QorvSceneManager::OnSceneLoaded);
        world.sceneUnloaded().Add(&QorvSceneManager::OnSceneUnloaded);
        world.activeSceneChanged().Add(&QorvSceneManager::OnActiveSceneChanged);
    }
    return state;
}

void QorvSceneManager::Init() {
    Get();
    Log("init");
}

void QorvSceneManager::Log(std::string_view message) {
    QorvLog::Log("blue", "[qorv] SceneManager", message);
}

engine::Scene* QorvSceneManager::GetSceneIfOpen(std::string_view sceneName) {
    for (engine::Scene* scene : engine::World::Current().openScenes())
        if (scene->name() == sceneName) return scene;
    return nullptr;
}

void QorvSceneManager::LoadAdditively(const std::string& sceneName, LoadCallback callback,
                                      bool notLoadIfLoaded) {
    auto& state = Get();
    if (notLoadIfLoaded) {
        if (engine::Scene* open = GetSceneIfOpen(sceneName)) {
            // Here the callback runs before LoadAdditively returns; otherwise OnSceneLoaded runs
            // it. Callers must cope with both.
            if (callback) callback(open);
            return;
        }
    }
    auto it = state.load_requests.find(sceneName);
    if (it != state.load_requests.end()) {
        if (callback) it->second.push_back(std::move(callback));
        return;
    }
    std::vector<LoadCallback> callbacks;
    if (callback) callbacks.push_back(std::move(callback));
    // Recorded before the engine call, so OnSceneLoaded finds the entry however soon the load
    // completes.
    state.load_requests.emplace(sceneName, std::move(callbacks));
    engine::World::Current().LoadSceneAsync(sceneName, engine::LoadSceneMode::Additive);
}

void QorvSceneManager::Unload(const std::string& sceneName, UnloadCallback callback) {
    auto& state = Get();
    auto it = state.unload_callbacks.find(sceneName);
    if (it != state.unload_callbacks.end()) {
        if (callback) it->second.push_back(std::move(callback));
        return;
    }
    std::vector<UnloadCallback> callbacks;
    // Copied, not moved: the branch for a scene that is not open still calls the original.
    if (callback) callbacks.push_back(callback);
    state.unload_callbacks.emplace(sceneName, std::move(callbacks));
    auto& recorded = state.additive_scenes;
    auto rec = std::find_if(recorded.begin(), recorded.end(),
                            [&](engine::Scene* s) { return s->name() == sceneName; });
    if (rec != recorded.end()) recorded.erase(rec);
    if (GetSceneIfOpen(sceneName)) {
        engine::World::Current().UnloadSceneAsync(sceneName);
    } else {
        // With no engine unload started, the entry must go at once, or later unloads of this name
        // would only join it and wait. It goes before the callback, which may therefore call
        // Unload again.
        state.unload_callbacks.erase(sceneName);
        if (callback) callback();
    }
}

void QorvSceneManager::Unload(engine::Scene* scene, UnloadCallback callback) {
    Unload(scene ? scene->name() : std::string(), std::move(callback));
}

void QorvSceneManager::OnSceneLoaded(engine::Scene* scene, engine::LoadSceneMode mode) {
    auto& state = Get();
    state.additive_scenes.push_back(scene);
    state.scene_load_completed.Raise(scene->name(), mode);
    auto serve = [&](std::map<std::string, std::vector<LoadCallback>>::iterator it) {
        // The callbacks are moved out and the entry erased before any of them runs, so a callback
        // can request the same scene again and start a fresh load.
        auto callbacks = std::move(it->second);
        state.load_requests.erase(it);
        for (auto& cb : callbacks)
            cb(scene);
    };
    auto exact = state.load_requests.find(scene->name());
    if (exact != state.load_requests.end()) {
        serve(exact);
        return;
    }
    // Requests made by path rather than by name end up here; the first matching key in map order
    // wins.
    for (auto it = state.load_requests.begin(); it != state.load_requests.end(); ++it) {
        if (KeyMatchesPath(it->first, scene->path())) {
            serve(it);
            // Serving erased the entry under the iterator, so the loop must stop; one loaded scene
            // settles at most one request.
            return;
        }
    }
}

void QorvSceneManager::OnSceneUnloaded(engine::Scene* scene) {
    auto& state = Get();
    state.scene_unload_completed.Raise(scene->name());
    auto it = state.unload_callbacks.find(scene->name());
    if (it == state.unload_callbacks.end()) return;
    auto callbacks = std::move(it->second);
    state.unload_callbacks.erase(it);
    for (auto& cb : callbacks)
        cb();
}

void QorvSceneManager::OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next) {
    Log("Change:" + (previous ? previous->name() : std::string()) +
        " to:" + (next ? next->name() : std::string()));
    Get().active_scene_changed.Raise(previous, next);
}

engine::Event<const std::string&, engine::LoadSceneMode>& QorvSceneManager::SceneLoadCompleted() {
    return Get().scene_load_completed;
}
engine::Event<const std::string&>& QorvSceneManager::SceneUnloadCompleted() {
    return Get().scene_unload_completed;
}
engine::Event<engine::Scene*, engine::Scene*>& QorvSceneManager::ActiveSceneChanged() {
    return Get().active_scene_changed;
}
const std::vector<engine::Scene*>& QorvSceneManager::AdditiveScenes() {
    return Get().additive_scenes;
}
// Counts scene names, not callbacks: three waiting requests for one scene give 1.
size_t QorvSceneManager::PendingLoadRequests() {
    return Get().load_requests.size();
}
size_t QorvSceneManager::PendingUnloadRequests() {
    return Get().unload_callbacks.size();
}

}  // namespace Qorv::QorvCore::Scripts::Core
