#pragma once
// The running world: the object store, scenes, the frame loop, time, start-up and quit.
// One World is current at a time (tests make one per test); the free functions and the static
// facades (Time, Scenes) act on it. Main thread only; debug builds assert it.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/module.h"
#include "engine/base/object.h"
#include "engine/base/scene.h"
#include "engine/base/time.h"

namespace engine {

// One entry of the start-up table. Stages run for every module in table order:
// RegisterAtStartup, OnCodeLoaded, OnBeforeSplash, OnBeforeFirstScene, then the first scene
// loads (single mode, synchronously), then OnAfterFirstScene; then the frame loop runs.
struct StartupModule {
    std::string name;
    std::function<void()> register_at_startup;
    std::function<void()> on_code_loaded;
    std::function<void()> on_before_splash;
    std::function<void()> on_before_first_scene;
    std::function<void()> on_after_first_scene;
};

// Maps template objects to their copies during instantiation.
class RefRemapper {
public:
    // The copy of `original` when it lies inside the instantiated template, else `original`.
    EngineObject* Map(EngineObject* original) const;
    template <class T>
    Ref<T> Map(const Ref<T>& ref) const {
        return Ref<T>(static_cast<T*>(Map(static_cast<EngineObject*>(ref.get()))));
    }

private:
    friend class World;
    std::unordered_map<EngineObject*, EngineObject*> map_;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();
    bool IsMainThread() const { return std::this_thread::get_id() == main_thread_; }

    // --- modules -------------------------------------------------------------------------
    template <class M>
    M& InstallModule(std::unique_ptr<M> module) {
        M& ref = *module;
        const size_t id = TypeId<M>();
        if (id >= module_index_.size()) module_index_.resize(id + 1, nullptr);
        module_index_[id] = module.get();
        modules_.push_back(std::move(module));
        return ref;
    }
    template <class M>
    M* FindModule() const {
        const size_t id = TypeId<M>();
        return id < module_index_.size() ? static_cast<M*>(module_index_[id]) : nullptr;
    }

    // --- start-up and the loop -----------------------------------------------------------
    void SetBuildList(std::vector<std::string> scene_names);
    const std::vector<std::string>& buildList() const { return build_list_; }
    void SetSceneSource(std::shared_ptr<SceneSource> source);
    // Code-registered scene contents (used when no source is installed, or it declines).
    void RegisterSceneBuilder(std::string name, SceneBuilder builder);
    // Runs the five stages and the first scene's load.
    void Boot(const std::vector<StartupModule>& modules);
    // One frame with the given unscaled delta. Called from inside a frame (a component's
    // call, a module's hook), it runs nothing and writes an error line.
    void Step(int64_t unscaled_delta_us);
    void StepSeconds(double seconds) { Step(static_cast<int64_t>(seconds * 1e6)); }
    void RunFrames(int count, int64_t unscaled_delta_us = 16667);
    // Frames until `seconds` of unscaled time have passed or quit ends the loop.
    void RunFor(double seconds, int64_t unscaled_delta_us = 16667);

    // Quit: the current frame finishes, OnAppQuit reaches every live component, modules flush,
    // objects are torn down with their usual calls, and the loop ends.
    void RequestQuit();
    bool isQuitting() const { return quitting_; }
    bool hasQuit() const { return has_quit_; }
    Event<>& quitting() { return quitting_event_; }
    // Delivered in phase 14 of the next frame.
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    TimeState& time() { return time_; }

    // Per-world storage for what the framework keeps in static fields (singleton registrations,
    // registration lists, roots): one default-constructed T per world, created on first use and
    // dropped after the world's objects are torn down, so every world (every test) starts clean.
    template <class T>
    T& Statics() {
        const size_t id = TypeId<T>();
        if (id >= statics_.size()) statics_.resize(id + 1);
        std::shared_ptr<void>& slot = statics_[id];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // --- objects -------------------------------------------------------------------------
    Object* CreateObject(std::string name, bool as_template = false);
    // Copies a template (or any object) with its children and components. The copy is
    // top-level (in the scene new objects go to) unless `parent` is given; OnCreated and
    // OnActivated run inside the call when the copy is active.
    Object* Instantiate(const Object& original, Transform* parent = nullptr,
                        bool keep_world = false);
    Object* Instantiate(const Object& original, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);
    // Deferred to the destroy phase (after `delay_seconds` of scaled time when given).
    void Destroy(EngineObject* target, float delay_seconds = 0.0f);
    void DestroyImmediate(EngineObject* target);
    void MakePersistent(Object& object);

    // First active component of type T across loaded scenes, persistent objects included, in
    // object creation order then component order.
    template <class T>
    T* FindFirstOfType(bool include_inactive = false) const {
        for (auto& o : objects_) {
            if (!o || !o->IsAlive() || o->is_template_) continue;
            if (!include_inactive && !o->activeInHierarchy()) continue;
            for (auto& c : o->components_)
                if (c->IsAlive())
                    if (auto* t = ComponentCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllOfType(bool include_inactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (!o || !o->IsAlive() || o->is_template_) continue;
            if (!include_inactive && !o->activeInHierarchy()) continue;
            for (auto& c : o->components_)
                if (c->IsAlive())
                    if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    Object* FindObjectWithTag(std::string_view tag) const;
    // Active object by name (first in creation order).
    Object* FindObject(std::string_view name) const;
    size_t liveObjectCount() const;

    // --- scenes --------------------------------------------------------------------------
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    Scene* activeScene() const { return active_scene_; }
    bool SetActiveScene(Scene* scene);
    // Open scenes in load order (the persistent scene excluded).
    std::vector<Scene*> openScenes() const;
    Scene* FindScene(std::string_view name) const;
    Scene* persistentScene() { return persistent_scene_.get(); }
    // Frames between a request and its completion (1 = next frame's scene phase).
    void SetSceneLatency(int frames) { scene_latency_ = frames; }

    Event<Scene*, LoadSceneMode>& sceneLoaded() { return scene_loaded_; }
    Event<Scene*>& sceneUnloaded() { return scene_unloaded_; }
    Event<Scene*, Scene*>& activeSceneChanged() { return active_scene_changed_; }

    // --- used by Object, Component and Transform -----------------------------------------
    void AttachComponent(Object& object, std::unique_ptr<Component> component,
                         const ComponentTypeInfo& type);
    void OnActiveSelfChanged(Object& object, bool was_active_in_hierarchy);
    void OnEnabledChanged(Component& component);
    void OnReparented(Object& object, Scene* old_scene, bool was_active_in_hierarchy);
    Scene* SceneForNewObjects();

private:
    struct CallList;
    struct PendingSceneOp;
    struct TimedDestroy {
        Ref<EngineObject> target;
        int64_t due_us;
    };

    void RunStage(const std::vector<StartupModule>& modules,
                  std::function<void()> StartupModule::*stage);
    void LoadFirstScene();
    Scene* NewScene(std::string name);
    void IntegrateScene(Scene& scene, LoadSceneMode mode);
    void UnloadScene(Scene& scene);
    void ScenePhase();
    void StartPhase();
    void PhysicsPhase();
    void DestroyPhase();
    void CollectGarbage();
    void FinishQuit();
    void TearDown();

    template <class F>
    void WalkChildren(Object& object, F&& visit);
    void ActivateSubtree(Object& object);
    void DeactivateSubtree(Object& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void Register(Component& component);
    void Unregister(Component& component);
    void DestroyObjectNow(Object& object);
    void DestroyComponentNow(Component& component);
    Object* CloneTree(const Object& original, RefRemapper& remapper);
    Object* InstantiateWith(const Object& original, const std::function<void(Object&)>& place);
    template <class Call>
    void CallEach(CallList& list, Call call);
    // A small number per type, for the module and statics tables: a lookup is one bounds check.
    // Unlike typeid it tells apart same-named types of internal linkage in different files (an
    // anonymous-namespace `RunState` in two stand-ins), which clang gives equal type names.
    static size_t NextTypeId();
    template <class T>
    static size_t TypeId() {
        static const size_t id = NextTypeId();
        return id;
    }
    template <class F>
    void ForEachCreatedComponent(F&& f);

    std::thread::id main_thread_;
    TimeState time_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::vector<EngineModule*> module_index_;  // by TypeId

    std::vector<std::unique_ptr<Object>> objects_;  // creation order; null where destroyed
    std::vector<std::unique_ptr<EngineObject>> graveyard_;
    size_t dead_slots_ = 0;
    uint64_t next_sequence_ = 1;
    int hold_lifecycle_ = 0;  // > 0 while a scene or a copy is being built
    // Children to visit while a subtree is (de)activated; nested walks stack on top.
    std::vector<Ref<Object>> walk_;
    // The subtree being destroyed, one list per nesting level (a destroy made from OnDestroyed
    // runs inside the one that called it), kept from destroy to destroy.
    std::vector<std::unique_ptr<std::vector<Object*>>> destroy_trees_;
    size_t destroy_depth_ = 0;

    std::unique_ptr<CallList> frame_calls_, late_calls_, physics_calls_, overlay_calls_;
    std::vector<Ref<Component>> pending_start_;

    std::vector<std::string> build_list_;
    std::shared_ptr<SceneSource> scene_source_;
    std::unordered_map<std::string, SceneBuilder> scene_builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // open scenes in load order
    std::unique_ptr<Scene> persistent_scene_;
    std::unique_ptr<Scene> first_scene_placeholder_;
    std::vector<std::unique_ptr<Scene>> retired_scenes_;
    Scene* active_scene_ = nullptr;
    Scene* integrating_scene_ = nullptr;
    int next_scene_handle_ = 1;
    int scene_latency_ = 1;
    std::vector<std::unique_ptr<PendingSceneOp>> scene_ops_;
    Event<Scene*, LoadSceneMode> scene_loaded_;
    Event<Scene*> scene_unloaded_;
    Event<Scene*, Scene*> active_scene_changed_;

    std::vector<TimedDestroy> destroy_queue_;
    int64_t physics_accumulator_us_ = 0;

    bool quit_requested_ = false;
    bool quitting_ = false;
    bool has_quit_ = false;
    bool stepping_ = false;  // a frame is running: Step refuses to run another inside it
    Event<> quitting_event_;
    std::vector<bool> pause_events_, focus_events_;
    std::vector<std::shared_ptr<void>> statics_;  // by TypeId
    World* previous_ = nullptr;
};

// Free functions over the current world.
inline Object* Instantiate(const Object& original, Transform* parent = nullptr,
                           bool keep_world = false) {
    return World::Current().Instantiate(original, parent, keep_world);
}
inline void Destroy(EngineObject* target, float delay_seconds = 0.0f) {
    World::Current().Destroy(target, delay_seconds);
}
inline void DestroyImmediate(EngineObject* target) {
    World::Current().DestroyImmediate(target);
}
template <class T>
T* FindFirstObjectOfType(bool include_inactive = false) {
    return World::Current().FindFirstOfType<T>(include_inactive);
}
// Calls `f`, writing any exception to the exception log. Returns false when it threw.
bool GuardedCall(const std::function<void()>& f);
// Writes the exception being handled to the exception log (call it inside a catch block).
void LogCaughtException();
// GuardedCall without wrapping `f` in a std::function, for the paths that run every frame.
template <class F>
bool Guarded(F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        LogCaughtException();
        return false;
    }
}

}  // namespace engine
