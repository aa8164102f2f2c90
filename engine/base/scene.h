#pragma once
// Scenes: named sets of top-level objects, loaded and unloaded additively and asynchronously.
//
// - The build list (designer data) names the scenes the project knows; loading a name that is
//   not in it writes an error line naming the scene and the request never completes.
// - Loads and unloads finish in the scene phase of a later frame (by default the next one).
//   Integration of a loaded scene: its objects are created (findable from then on), then
//   OnCreated for every component of its active objects, then OnActivated for each, each pass in
//   execution order then creation order; then scene-loaded is raised; then the request's
//   completion callbacks run. OnStarted follows in the next start phase.
// - Top-level objects created while a scene's integration calls run belong to that scene;
//   otherwise to the active scene; before any scene exists, to the first scene about to load.
// - Unloading destroys the scene's objects with their usual calls, then raises scene-unloaded.
//   When the active scene unloads, the first open scene becomes active.
//   Active-scene-changed is raised on every change of the active scene.
// - The open-scene list keeps load order; the persistent scene is not in it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"

namespace engine {

class Object;

enum class LoadSceneMode { Single, Additive };

// The top-level objects of a scene, in order (creation order, unless moved with
// SetSiblingIndex). Each object knows its slot, so removal is constant time: it leaves a hole
// that a later compaction closes, and destroying every root of a large scene stays linear.
class RootList {
public:
    void Add(Object& object);
    void Remove(Object& object);
    size_t size() const { return slots_.size() - holes_; }
    std::vector<Object*> Snapshot() const;
    // Position among the live roots; -1 when `object` is not one of them.
    int IndexOf(const Object& object) const;
    // Moves `object` to `index` among the live roots (clamped to the end).
    void MoveTo(Object& object, size_t index);
    template <class F>
    void ForEach(F&& f) const {
        for (Object* o : slots_)
            if (o) f(*o);
    }

private:
    void Compact();
    std::vector<Object*> slots_;
    size_t holes_ = 0;
};

class Scene {
public:
    int handle() const { return handle_; }
    const std::string& name() const { return name_; }
    // "Assets/Scenes/<name>.scene" for build-list scenes.
    const std::string& path() const { return path_; }
    int buildIndex() const { return build_index_; }
    bool isLoaded() const { return loaded_; }
    bool isPersistent() const { return persistent_; }
    std::vector<Object*> GetRootObjects() const;
    size_t rootCount() const { return roots_.size(); }

private:
    friend class World;
    friend class Transform;
    friend class Object;
    int handle_ = 0;
    std::string name_;
    std::string path_;
    int build_index_ = -1;
    bool loaded_ = false;
    bool persistent_ = false;
    bool unloading_ = false;
    RootList roots_;
};

// Progress of an asynchronous scene load or unload. `completed` runs once, after integration;
// subscribing to an operation that is already done runs the handler at once.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    void OnCompleted(std::function<void(AsyncOperation&)> handler);

private:
    friend class World;
    void Complete();
    bool done_ = false;
    std::vector<std::function<void(AsyncOperation&)>> handlers_;
};

// Builds a scene's objects. Called with lifecycle calls held back; return false when the scene
// could not be built (the engine then logs and leaves the scene empty).
using SceneBuilder = std::function<bool(Scene& scene)>;

// Source of scene contents by name: code-registered builders by default; designer data installs
// its own source.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual bool Build(std::string_view scene_name, Scene& scene) = 0;
};

}  // namespace engine
