/*
 * Runs a game world on one thread: each step advances the clock, applies due scene changes, starts
 * new components, makes the physics, frame and late calls, and carries out queued destroys. A
 * component is created, activated, started and then registered, and registration is what puts it
 * into the call lists a frame walks. Cloning and scene building raise hold_lifecycle_, so a tree
 * is complete before its hooks run. Destroyed objects and components wait in graveyard_ until
 * CollectGarbage, so raw pointers further up the call stack stay usable. Exceptions thrown by
 * component hooks are logged and the step goes on.
 */
#include "engine/base/world.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

#include "engine/base/log.h"

namespace engine {
namespace {

// Worlds nest like a stack: the constructor saves this value in previous_ and the destructor puts
// it back, so they must be destroyed in the reverse order of their creation.
World* g_current = nullptr;

// A hook that throws is treated as if it had returned. Flags the caller set beforehand, such as
// created_ or started_, stay set, so the hook is not tried again.
void SafeCall(Component& c, void (Component::*call)()) {
    try {
        (c.*call)();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

// Appends without clearing, so several roots can share one list, and parents come before their
// children. It reads the live child lists, so callers collect first and run hooks afterwards.
void PreOrder(Object& root, std::vector<Object*>& out) {
    out.push_back(&root);
    for (Transform* child : root.transform().children())
        PreOrder(child->gameObject(), out);
}

}  // namespace

// Must be called from inside a catch block; elsewhere std::current_exception() is null.
void LogCaughtException() {
    Log::Exception(std::current_exception());
}

// The result tells whether f ran to its end. An empty f throws std::bad_function_call and is
// logged like any other failure, which is why RunStage tests for it first.
bool GuardedCall(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (...) {
        Log::Exception(std::current_exception());
        return false;
    }
}

// A pointer without an entry comes back unchanged, null included. So a reference inside the copied
// tree moves to the copy, while one that leads out of the tree still names the same object.
EngineObject* RefRemapper::Map(EngineObject* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
}

// Sorted (execution order, creation order) list of components for one per-frame call. Removal
// leaves a hole that is skipped and compacted later; additions made while the list is being
// walked wait until the walk ends, so one pass is one contiguous scan with no allocation. The
// components the pass calls sit in an array of their own, apart from the sort keys.
struct World::CallList {
    // The sequence breaks ties, so two components never share a key: order -10 with sequence 9
    // comes before order 0 with sequence 3, which comes before order 0 with sequence 4.
    struct Key {
        int order;
        uint64_t sequence;
        bool operator<(const Key& o) const {
            return order < o.order || (order == o.order && sequence < o.sequence);
        }
        bool operator==(const Key&) const = default;
    };
    std::vector<Component*> components;  // none in a hole
    // A hole keeps its key, so the array stays sorted and the binary search still works across
    // holes.
    std::vector<Key> keys;               // same positions
    // Unsorted; EndWalk puts each entry in its place.
    std::vector<Component*> pending;
    size_t holes = 0;
    bool walking = false;

    // Both parts must stay the same while the component is listed, or Remove would look in the
    // wrong place.
    static Key KeyOf(const Component& c) { return {c.typeInfo().execution_order, c.sequence_}; }
    // Gives the first position whose key is not less than the one sought. That can be keys.size(),
    // so callers check the range before they compare.
    size_t PositionOf(const Key& key) const {
        return static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
    }
    // An insert during a walk could reallocate or shift the array whose address and length
    // CallEach has already read.
    void Add(Component& c) {
        if (walking) {
            pending.push_back(&c);
        } else {
            Insert(c);
        }
    }
    void Insert(Component& c) {
        const Key key = KeyOf(c);
        const size_t at = PositionOf(key);
        if (at < keys.size() && keys[at] == key) {  // revive the hole this component left
            // The slot may still be filled if the component is added twice; then no hole closes
            // and the count must stay.
            if (!components[at]) --holes;
            components[at] = &c;
            return;
        }
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), key);
        components.insert(components.begin() + static_cast<std::ptrdiff_t>(at), &c);
    }
    // Puts a null in the slot instead of erasing, so nothing moves under a running walk and the
    // component gets no further call in it. A component that is not in the sorted part can only be
    // in pending, for instance when it was added and removed within the same walk.
    void Remove(Component& c) {
        const Key key = KeyOf(c);
        const size_t at = PositionOf(key);
        if (at < keys.size() && keys[at] == key && components[at] == &c) {
            components[at] = nullptr;
            ++holes;
            return;
        }
        pending.erase(std::remove(pending.begin(), pending.end(), &c), pending.end());
    }
    // Merges pending before compacting, so a component that was removed and added again during the
    // walk gets its old slot back.
    void EndWalk() {
        walking = false;
        for (Component* c : pending)
            Insert(*c);
        pending.clear();
        // Compacting costs a full pass, so it waits until holes are both numerous and the
        // majority: 40 holes among 70 entries are squeezed out (80 > 70), 40 among 100 are left
        // (80 < 100).
        if (holes > 32 && holes * 2 > components.size()) {
            size_t kept = 0;
            // kept never passes i, so each write lands on an entry that has already been read.
            for (size_t i = 0; i < components.size(); ++i) {
                if (!components[i]) continue;
                components[kept] = components[i];
                keys[kept] = keys[i];
                ++kept;
            }
            components.resize(kept);
            keys.resize(kept);
            holes = 0;
        }
    }
};

// A request made by LoadSceneAsync or UnloadSceneAsync, carried out by ScenePhase in the first
// frame whose number has reached ready_frame.
struct World::PendingSceneOp {
    enum class Kind { Load, Unload } kind;
    std::string name;
    // Used for unloads only. Several open scenes can share a name, so the handle is what tells
    // them apart.
    int scene_handle = 0;
    LoadSceneMode mode = LoadSceneMode::Additive;
    int64_t ready_frame = 0;
    std::shared_ptr<AsyncOperation> operation;
};

World::World()
    : main_thread_(std::this_thread::get_id()),
      frame_calls_(std::make_unique<CallList>()),
      late_calls_(std::make_unique<CallList>()),
      physics_calls_(std::make_unique<CallList>()),
      overlay_calls_(std::make_unique<CallList>()),
      persistent_scene_(std::make_unique<Scene>()) {
    // This scene is kept outside scenes_, so the sweep of a Single load does not reach it and its
    // objects survive scene changes.
    persistent_scene_->name_ = "DontDestroyOnLoad";
    persistent_scene_->handle_ = -1;
    persistent_scene_->persistent_ = true;
    persistent_scene_->loaded_ = true;
    previous_ = g_current;
    g_current = this;
}

// After a regular quit FinishQuit has already torn the objects down, so this happens here only for
// a world that is dropped while still running.
World::~World() {
    if (!has_quit_) TearDown();
    // Modules go in reverse order of installation, after the objects they may refer to.
    while (!modules_.empty())
        modules_.pop_back();
    // One at a time, out of its slot first, newest type first: a static's destructor may still
    // reach other statics (a provider list whose entries unsubscribe from a per-world event
    // list), even ones already gone, which are then made afresh and dropped in a later round.
    for (;;) {
        auto live = std::find_if(statics_.rbegin(), statics_.rend(),
                                 [](const std::shared_ptr<void>& p) { return p != nullptr; });
        if (live == statics_.rend()) break;
        std::shared_ptr<void> dropped = std::move(*live);
        dropped.reset();
    }
    // Comes last, so hooks and destructors run above can still reach this world through Current().
    g_current = previous_;
}

// The counter is shared by all worlds in the process, so an id means the same type in each of
// them; being atomic, it can be drawn from more than one thread.
size_t World::NextTypeId() {
    static std::atomic<size_t> next{0};
    return next++;
}

// The check is an assert and disappears under NDEBUG, so code that may run without a world has to
// ask HasCurrent() first.
World& World::Current() {
    assert(g_current && "no engine::World is current");
    return *g_current;
}

bool World::HasCurrent() {
    return g_current != nullptr;
}

// --- start-up ------------------------------------------------------------------------------

void World::SetBuildList(std::vector<std::string> scene_names) {
    // The order matters: the first entry is the start-up scene, and a scene's build_index_ is its
    // position here. LoadSceneAsync turns down names that are not in the list.
    build_list_ = std::move(scene_names);
}

// IntegrateScene asks this source first and falls back to a registered builder when Build returns
// false.
void World::SetSceneSource(std::shared_ptr<SceneSource> source) {
    scene_source_ = std::move(source);
}

// A second builder under the same name replaces the first.
void World::RegisterSceneBuilder(std::string name, SceneBuilder builder) {
    scene_builders_[std::move(name)] = std::move(builder);
}

// The stage is given as a pointer to a data member, so one loop serves all stages. Modules that
// leave the stage unset are passed over, and one that throws does not keep the later ones from
// running.
void World::RunStage(const std::vector<StartupModule>& modules,
                     std::function<void()> StartupModule::*stage) {
    for (const auto& m : modules)
        if (m.*stage) GuardedCall(m.*stage);
}

// A stage finishes for the whole list before the next one begins, so a module's
// on_before_first_scene can count on register_at_startup having been run for the modules after it
// too.
void World::Boot(const std::vector<StartupModule>& modules) {
    RunStage(modules, &StartupModule::register_at_startup);
    RunStage(modules, &StartupModule::on_code_loaded);
    RunStage(modules, &StartupModule::on_before_splash);
    RunStage(modules, &StartupModule::on_before_first_scene);
    LoadFirstScene();
    RunStage(modules, &StartupModule::on_after_first_scene);
}

void World::LoadFirstScene() {
    if (build_list_.empty()) {
        Log::Error("The build has no scenes: nothing to load at start-up");
        return;
    }
    Scene* scene;
    // Objects created before any scene was open were put in the placeholder. It becomes the first
    // scene itself, so those objects stay in it beside the ones the build adds.
    if (first_scene_placeholder_) {
        scenes_.push_back(std::move(first_scene_placeholder_));
        scene = scenes_.back().get();
    } else {
        scene = NewScene(build_list_.front());
    }
    IntegrateScene(*scene, LoadSceneMode::Single);
    // Unloading other scenes, or a handler of the loaded event, may already have made this scene
    // active.
    if (active_scene_ != scene) SetActiveScene(scene);
}

// --- the frame -----------------------------------------------------------------------------

void World::RunFrames(int count, int64_t unscaled_delta_us) {
    for (int i = 0; i < count && !has_quit_; ++i)
        Step(unscaled_delta_us);
}

// Counts unscaled time, so time_scale does not change the number of frames. One second in steps of
// 300000 us takes four frames and ends at 1200000 us, because a frame is not cut short. The step
// must be above zero, or the clock stands still.
void World::RunFor(double seconds, int64_t unscaled_delta_us) {
    const int64_t until = time_.unscaled_time_us + static_cast<int64_t>(seconds * 1e6);
    while (!has_quit_ && time_.unscaled_time_us < until)
        Step(unscaled_delta_us);
}

void World::Step(int64_t unscaled_delta_us) {
    assert(IsMainThread());
    if (has_quit_) return;
    // A nested frame would walk call lists that are already being walked, and its EndWalk could
    // change the arrays under the outer walk.
    if (stepping_) {
        Log::Error("World::Step called from inside a frame: the call was ignored");
        return;
    }
    // Clears the flag on every way out of Step, exceptions included; otherwise all later frames
    // would be turned away as nested.
    struct SteppingScope {
        bool& stepping;
        explicit SteppingScope(bool& flag) : stepping(flag) { stepping = true; }
        ~SteppingScope() { stepping = false; }
    } stepping_scope(stepping_);
    // Reads the size anew on each turn, so a module that a hook appends takes part in the same
    // pass, and a reallocation of the list does no harm.
    auto each_module = [this](void (EngineModule::*hook)()) {
        for (size_t i = 0; i < modules_.size(); ++i) {
            EngineModule* m = modules_[i].get();
            Guarded([&] { (m->*hook)(); });
        }
    };

    // 1. Clock.
    if (unscaled_delta_us < 0) unscaled_delta_us = 0;
    ++time_.frame_count;
    time_.unscaled_delta_us = unscaled_delta_us;
    // Time is kept in whole microseconds, so the rounding happens once per frame: 16667 us at a
    // scale of 0.5 is 8333.5 and becomes 8334. A scale of 0 stops time_us while unscaled_time_us
    // runs on.
    time_.delta_us = static_cast<int64_t>(
        std::llround(static_cast<double>(unscaled_delta_us) * time_.time_scale));
    time_.time_us += time_.delta_us;
    time_.unscaled_time_us += unscaled_delta_us;

    each_module(&EngineModule::OnInput);                            // 2
    // Comes before StartPhase, so components of a scene opened in this frame are started and get
    // their first frame call in the same frame.
    ScenePhase();                                                   // 3
    StartPhase();                                                   // 4
    PhysicsPhase();                                                 // 5
    each_module(&EngineModule::OnTasks);                            // 6
    CallEach(*frame_calls_, [](Component& c) { c.OnFrame(); });     // 7
    each_module(&EngineModule::OnRoutines);                         // 8
    each_module(&EngineModule::OnAnimate);                          // 9
    CallEach(*late_calls_, [](Component& c) { c.OnLateFrame(); });  // 10
    // An object destroyed without delay during the frame calls is still there for the late calls
    // but gone before OnRender. A Destroy requested after this point waits for the next frame.
    DestroyPhase();                                                 // 11
    each_module(&EngineModule::OnRender);                           // 12
    CallEach(*overlay_calls_, [](Component& c) { c.OnDrawOverlay(); });
    each_module(&EngineModule::OnEndOfFrame);  // 13
    each_module(&EngineModule::OnAudio);       // 14
    // The queues are moved out first, so a change reported by one of the handlers is delivered in
    // the next frame. Pause changes go out before focus changes, whichever came first.
    auto pauses = std::move(pause_events_);
    auto focuses = std::move(focus_events_);
    // A moved-from vector is valid but its contents are unspecified, so it is cleared explicitly.
    pause_events_.clear();
    focus_events_.clear();
    for (bool paused : pauses)
        ForEachCreatedComponent([&](Component& c) { GuardedCall([&] { c.OnAppPause(paused); }); });
    for (bool focused : focuses)
        ForEachCreatedComponent([&](Component& c) { GuardedCall([&] { c.OnAppFocus(focused); }); });

    // The phases are over, so none of their loops still holds a pointer to something in the
    // graveyard.
    CollectGarbage();
    // The frame in which quitting was requested is completed first.
    if (quit_requested_) FinishQuit();
}

// Entries are read when their turn comes, so a component that an earlier one unregistered is null
// by then and gets no call. One that is registered during the walk gets its first call in the next
// walk of this list.
template <class Call>
void World::CallEach(CallList& list, Call call) {
    list.walking = true;
    // While the list is walked, additions wait in `pending` and removals leave holes, so its
    // extent holds: read it once, not after every call.
    Component* const* const components = list.components.data();
    const size_t count = list.components.size();
    constexpr size_t kAhead = 8;  // components live apart from each other: fetch them early
    for (size_t i = 0; i < count; ++i) {
        // A hole passes a null address, which a prefetch tolerates because it is only a hint.
        if (i + kAhead < count) __builtin_prefetch(components[i + kAhead]);
        Component* c = components[i];
        if (!c) continue;
        // The try block sits inside the loop, so one failing component does not cost the others
        // their call.
        try {
            call(*c);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    list.EndWalk();
}

// Both loops go by index and read the size each time, because f may create objects or attach
// components and so reallocate the vectors. Created components get the call even when disabled, as
// long as their object is active.
template <class F>
void World::ForEachCreatedComponent(F&& f) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        Object* o = objects_[i].get();
        if (!o || !o->IsAlive() || o->is_template_ || !o->activeInHierarchy()) continue;
        for (size_t j = 0; j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            if (c->IsAlive() && c->created_) f(*c);
        }
    }
}

void World::StartPhase() {
    // Entries whose component is gone share the key (0, 0); their place does not matter since the
    // loop below skips them.
    auto key = [](const Ref<Component>& r) {
        Component* c = r.get();
        return c ? std::pair<int, uint64_t>(c->typeInfo().execution_order, c->sequence_)
                 : std::pair<int, uint64_t>(0, 0);
    };
    // Keys are unique (creation order), so an unstable sort in place keeps the order and, unlike
    // a stable one, needs no buffer.
    auto before = [&](const Ref<Component>& a, const Ref<Component>& b) { return key(a) < key(b); };
    if (!std::is_sorted(pending_start_.begin(), pending_start_.end(), before))
        std::sort(pending_start_.begin(), pending_start_.end(), before);
    // Components that become ready during this phase start in it too.
    for (size_t i = 0; i < pending_start_.size(); ++i) {
        // Entries added while this loop runs sit at the end in the order they became ready; they
        // are not sorted in among the rest.
        Component* c = pending_start_[i].get();
        if (!c) continue;
        // Cleared before the tests, so a component that is disabled at this moment can be queued
        // again when it is next activated.
        c->pending_start_ = false;
        if (c->started_ || !c->activated_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        SafeCall(*c, &Component::OnStarted);
        // OnStarted may have destroyed or disabled the component. If it was only disabled,
        // ActivateComponent registers it on its return, since started_ is now set.
        if (c->IsAlive() && c->activated_) Register(*c);
    }
    pending_start_.clear();
}

void World::PhysicsPhase() {
    // A step of zero would never use up the accumulator and the loop below would not end; zero or
    // less turns physics off.
    if (time_.fixed_delta_us <= 0) return;
    // Unused time carries over: with a fixed step of 20000 us, a 50000 us frame runs two steps and
    // keeps 10000, and the next such frame runs three. The cap bounds the catching up after a long
    // frame: at a maximum of 100000 us, no more than five such steps run.
    physics_accumulator_us_ =
        std::min(physics_accumulator_us_ + time_.delta_us, time_.maximum_delta_us);
    while (physics_accumulator_us_ >= time_.fixed_delta_us) {
        physics_accumulator_us_ -= time_.fixed_delta_us;
        time_.fixed_time_us += time_.fixed_delta_us;
        time_.in_physics_step = true;
        CallEach(*physics_calls_, [](Component& c) { c.OnPhysicsStep(); });
        // Each hook goes to all modules before the next hook starts, so the whole simulation is
        // done before contacts are handled.
        for (auto hook : {&EngineModule::OnPhysicsSimulate, &EngineModule::OnPhysicsContacts,
                          &EngineModule::OnPhysicsRoutines}) {
            for (size_t i = 0; i < modules_.size(); ++i) {
                EngineModule* m = modules_[i].get();
                Guarded([&] { (m->*hook)(); });
            }
        }
        time_.in_physics_step = false;
    }
}

// Compacts the queue in place: the destroys that are not yet due move to the front. A destroy
// may queue more (read further on by index), never before the write position.
void World::DestroyPhase() {
    size_t keep = 0;
    for (size_t i = 0; i < destroy_queue_.size(); ++i) {
        // Taken by value, because the destroy below may append to the queue and reallocate it.
        const TimedDestroy item = destroy_queue_[i];
        if (item.due_us > time_.time_us) {
            destroy_queue_[keep++] = item;
            continue;
        }
        // The target may already have been destroyed in another way; its Ref then gives null and
        // the entry is dropped.
        if (EngineObject* target = item.target.get()) DestroyImmediate(target);
    }
    destroy_queue_.resize(keep);
}

void World::CollectGarbage() {
    // The memory is released here, so this may only run where no caller still uses a destroyed
    // object or component.
    graveyard_.clear();
    // Empty slots are removed only when there are more than 64 and they outnumber the used ones:
    // 65 of 120 qualifies, 65 of 200 does not. The remaining objects keep their creation order.
    if (dead_slots_ > 64 && dead_slots_ * 2 > objects_.size()) {
        objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
        // DestroyObjectNow finds an object's slot through store_index_, so it has to follow each
        // move.
        for (size_t i = 0; i < objects_.size(); ++i)
            objects_[i]->store_index_ = i;
        dead_slots_ = 0;
    }
}

// --- quit ------------------------------------------------------------------------------------

void World::RequestQuit() {
    quit_requested_ = true;
}

void World::SetPaused(bool paused) {
    pause_events_.push_back(paused);
}
void World::SetFocused(bool focused) {
    focus_events_.push_back(focused);
}

// Everything is still in place while the quit hooks run; destruction starts only after the event,
// the components and the modules have been told. Unlike the pause and focus calls, OnAppQuit also
// reaches components on inactive objects, provided they were created.
void World::FinishQuit() {
    quitting_ = true;
    GuardedCall([&] { quitting_event_.Raise(); });
    for (size_t i = 0; i < objects_.size(); ++i) {
        Object* o = objects_[i].get();
        if (!o || !o->IsAlive() || o->is_template_) continue;
        for (size_t j = 0; j < o->components_.size(); ++j) {
            Component* c = o->components_[j].get();
            if (c->IsAlive() && c->created_) SafeCall(*c, &Component::OnAppQuit);
        }
    }
    for (auto& m : modules_)
        GuardedCall([&] { m->OnQuit(); });
    TearDown();
    // From here on Step does nothing and the destructor skips TearDown.
    has_quit_ = true;
}

// Persistent objects go after those of the open scenes, so a scene object's OnDestroyed can still
// use them.
void World::TearDown() {
    quitting_ = true;
    auto destroy_roots = [this](Scene& scene) {
        // Destroying a root takes it out of roots_, so the loop needs a copy of the list.
        for (Object* root : scene.roots_.Snapshot())
            if (root->IsAlive()) DestroyObjectNow(*root);
    };
    for (auto& scene : scenes_)
        destroy_roots(*scene);
    destroy_roots(*persistent_scene_);
    if (first_scene_placeholder_) destroy_roots(*first_scene_placeholder_);
    for (auto& o : objects_)
        if (o && o->IsAlive()) DestroyObjectNow(*o);  // templates and strays
    CollectGarbage();
    objects_.clear();
    pending_start_.clear();
}

// --- objects ---------------------------------------------------------------------------------

Scene* World::SceneForNewObjects() {
    // Objects made while a scene is being integrated belong to that scene, even when it is loaded
    // additively and another one is active.
    if (integrating_scene_) return integrating_scene_;
    if (active_scene_) return active_scene_;
    if (!scenes_.empty()) return scenes_.front().get();
    // Reached only while no scene is open. The placeholder is made once and collects such objects
    // until LoadFirstScene takes it over.
    if (!first_scene_placeholder_) {
        first_scene_placeholder_ = std::make_unique<Scene>();
        first_scene_placeholder_->handle_ = next_scene_handle_++;
        first_scene_placeholder_->name_ = build_list_.empty() ? "Untitled" : build_list_.front();
        first_scene_placeholder_->path_ =
            "Assets/Scenes/" + first_scene_placeholder_->name_ + ".scene";
        first_scene_placeholder_->build_index_ = 0;
    }
    return first_scene_placeholder_.get();
}

Object* World::CreateObject(std::string name, bool as_template) {
    assert(IsMainThread());
    auto object = std::unique_ptr<Object>(new Object(std::move(name)));
    Object* raw = object.get();
    raw->sequence_ = next_sequence_++;
    raw->is_template_ = as_template;
    // Must be the position the object gets in the push below.
    raw->store_index_ = objects_.size();
    objects_.push_back(std::move(object));
    // A template belongs to no scene, so unloading scenes leaves it alone and TearDown's last loop
    // destroys it.
    if (!as_template) {
        raw->scene_ = SceneForNewObjects();
        raw->scene_->roots_.Add(*raw);
    }
    return raw;
}

void World::AttachComponent(Object& object, std::unique_ptr<Component> component,
                            const ComponentTypeInfo& type) {
    assert(IsMainThread());
    Component* raw = component.get();
    // The owner, type and sequence have to be set before activation, which calls hooks and builds
    // sort keys from them.
    raw->object_ = &object;
    raw->type_ = &type;
    raw->sequence_ = next_sequence_++;
    object.components_.push_back(std::move(component));
    Object::ComponentsChanged();
    // While the lifecycle is held the component is only stored. InstantiateWith or IntegrateScene
    // makes its calls once the tree is complete.
    if (!hold_lifecycle_ && object.activeInHierarchy()) ActivateComponent(*raw);
}

// Takes a component as far as its state allows. OnCreated runs once, even if the component is
// disabled; OnActivated runs on each return to active. The first activation queues it for
// StartPhase, later ones put it straight back into the call lists.
void World::ActivateComponent(Component& c) {
    if (!c.created_) {
        c.created_ = true;
        SafeCall(c, &Component::OnCreated);
        // OnCreated may have destroyed the component or switched its object off.
        if (!c.IsAlive() || !c.object_->activeInHierarchy()) return;
    }
    // If OnCreated toggled the component, a nested call may already have activated it; testing
    // activated_ prevents a second OnActivated.
    if (c.enabled_ && !c.activated_) {
        c.activated_ = true;
        SafeCall(c, &Component::OnActivated);
        if (!c.IsAlive() || !c.activated_) return;
        if (!c.started_) {
            // A component switched off and on again before StartPhase is still queued and must not
            // be entered twice.
            if (!c.pending_start_) {
                c.pending_start_ = true;
                pending_start_.emplace_back(&c);
            }
        } else {
            Register(c);
        }
    }
}

void World::DeactivateComponent(Component& c) {
    // Lets callers pass any component, since OnDeactivated only answers an earlier OnActivated.
    // started_ is left alone, so OnStarted does not run again later.
    if (!c.activated_) return;
    c.activated_ = false;
    Unregister(c);
    SafeCall(c, &Component::OnDeactivated);
}

// The type's callback bits choose the lists, so a component costs nothing in a phase it does not
// take part in. Unregister reads the same bits and relies on them being unchanged.
void World::Register(Component& c) {
    if (c.registered_) return;
    c.registered_ = true;
    const uint32_t calls = c.typeInfo().callbacks;
    if (calls & kCallsFrame) frame_calls_->Add(c);
    if (calls & kCallsLateFrame) late_calls_->Add(c);
    if (calls & kCallsPhysicsStep) physics_calls_->Add(c);
    if (calls & kCallsDrawOverlay) overlay_calls_->Add(c);
}

void World::Unregister(Component& c) {
    if (!c.registered_) return;
    c.registered_ = false;
    const uint32_t calls = c.typeInfo().callbacks;
    if (calls & kCallsFrame) frame_calls_->Remove(c);
    if (calls & kCallsLateFrame) late_calls_->Remove(c);
    if (calls & kCallsPhysicsStep) physics_calls_->Remove(c);
    if (calls & kCallsDrawOverlay) overlay_calls_->Remove(c);
}

// All recursion levels share walk_ as a stack, which saves an allocation per object. With three
// children at 0 to 2, visiting one that has two children uses 3 and 4 and then cuts back to 3.
// Entries are reached by index because nested levels may reallocate, and a child destroyed on the
// way reads as null.
template <class F>
void World::WalkChildren(Object& object, F&& visit) {
    // The children as they are now; calls made on the way may reparent or destroy them.
    const size_t base = walk_.size();
    for (Transform* child : object.transform().children())
        walk_.emplace_back(&child->gameObject());
    const size_t end = walk_.size();
    for (size_t i = base; i < end; ++i)
        if (Object* child = walk_[i].get()) visit(*child);
    walk_.resize(base);
}

void World::ActivateSubtree(Object& object) {
    if (!object.activeInHierarchy()) return;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->IsAlive() && !c->destroying_) ActivateComponent(*c);
        // A hook may have switched the object off; its remaining components and children must then
        // not be activated.
        if (!object.activeInHierarchy()) return;
    }
    // A child that is itself switched off keeps its whole subtree inactive.
    WalkChildren(object, [this](Object& child) {
        if (child.activeSelf()) ActivateSubtree(child);
    });
}

// Goes from the top down: the object's components, then the modules, then its active children.
// Children that are switched off were not active before, so they need no call.
void World::DeactivateSubtree(Object& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->IsAlive()) DeactivateComponent(*c);
    }
    for (auto& m : modules_)
        Guarded([&] { m->OnObjectDeactivated(object); });
    WalkChildren(object, [this](Object& child) {
        if (child.activeSelf()) DeactivateSubtree(child);
    });
}

// was_active is the state in the hierarchy before the change. Switching on a child under an
// inactive parent gives false before and after, so nothing is called.
void World::OnActiveSelfChanged(Object& object, bool was_active) {
    if (hold_lifecycle_) return;
    const bool now = object.activeInHierarchy();
    if (!was_active && now) ActivateSubtree(object);
    if (was_active && !now) DeactivateSubtree(object);
}

void World::OnEnabledChanged(Component& c) {
    // A component that is not created yet needs nothing here: ActivateComponent reads enabled_
    // itself when its object becomes active.
    if (hold_lifecycle_ || !c.created_ || !c.object_->activeInHierarchy()) return;
    if (c.enabled_) {
        ActivateComponent(c);
    } else {
        DeactivateComponent(c);
    }
}

void World::OnReparented(Object& object, Scene* /*old_scene*/, bool was_active) {
    if (hold_lifecycle_) return;
    const bool now = object.activeInHierarchy();
    // A move matters only if it changes the state in the hierarchy, for example from under an
    // inactive parent to an active one. Between two active parents no hook runs.
    if (!was_active && now) ActivateSubtree(object);
    if (was_active && !now) DeactivateSubtree(object);
}

// Scenes list only their roots, so it is the whole tree that moves. Once out of the old scene's
// roots_, it is no longer reached when that scene is unloaded.
void World::MakePersistent(Object& object) {
    Object& root = object.transform().root()->gameObject();
    if (&root != &object)
        Log::Warning("MakePersistent only works on top-level objects; applying it to '" +
                     root.name() + "'");
    if (root.is_template_ || root.isPersistent()) return;
    if (Scene* old = root.scene_) old->roots_.Remove(root);
    root.scene_ = persistent_scene_.get();
    persistent_scene_->roots_.Add(root);
}

// Needs hold_lifecycle_ raised, or hooks would run on a half-built copy. It enters each copied
// object and component in the remapper; references between them still lead to the originals until
// InstantiateWith remaps them.
Object* World::CloneTree(const Object& original, RefRemapper& remapper) {
    Object* copy = CreateObject(original.name());
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    copy->hide_flags_ = original.hide_flags_;
    copy->active_self_ = original.active_self_;
    copy->transform_.local_position_ = original.transform_.local_position_;
    copy->transform_.local_rotation_ = original.transform_.local_rotation_;
    copy->transform_.local_scale_ = original.transform_.local_scale_;
    remapper.map_[const_cast<Object*>(&original)] = copy;
    for (auto& c : original.components_) {
        if (!c->IsAlive()) continue;
        if (!c->typeInfo().clone) {
            Log::Error("Instantiate: component " + std::string(c->TypeName()) + " on '" +
                       original.name() + "' cannot be copied");
            continue;
        }
        auto cloned = c->typeInfo().clone(*c);
        remapper.map_[c.get()] = cloned.get();
        AttachComponent(*copy, std::move(cloned), c->typeInfo());
    }
    for (Transform* child : original.transform_.children()) {
        Object* child_copy = CloneTree(child->gameObject(), remapper);
        // Passing false keeps the local position, rotation and scale copied above instead of
        // recomputing them from the world pose.
        child_copy->transform_.SetParent(&copy->transform_, false);
    }
    return copy;
}

Object* World::Instantiate(const Object& original, Transform* parent, bool keep_world) {
    return InstantiateWith(original, [&](Object& copy) {
        if (parent) copy.transform_.SetParent(parent, keep_world);
    });
}

Object* World::Instantiate(const Object& original, const glm::vec3& position,
                           const glm::quat& rotation, Transform* parent) {
    return InstantiateWith(original, [&](Object& copy) {
        // The pose is set while the copy has no parent and is then kept through the parenting, so
        // position and rotation are world values even when a parent is given.
        copy.transform_.SetPositionAndRotation(position, rotation);
        if (parent) copy.transform_.SetParent(parent, true);
    });
}

Object* World::InstantiateWith(const Object& original, const std::function<void(Object&)>& place) {
    assert(IsMainThread());
    if (!original.IsAlive()) {
        Log::Error("Instantiate: the object to copy is none");
        return nullptr;
    }
    RefRemapper remapper;
    // A counter, not a flag: an instantiation inside a scene build must leave the lifecycle held
    // when it ends.
    ++hold_lifecycle_;
    Object* copy = CloneTree(original, remapper);
    copy->SetName(original.name() + "(Clone)");
    std::vector<Object*> tree;
    PreOrder(*copy, tree);
    // Remapping waits for the complete tree, since a component may refer to one that was cloned
    // after it.
    for (Object* o : tree)
        for (auto& c : o->components_)
            Guarded([&] { c->RemapRefs(remapper); });
    // Runs while the lifecycle is still held, so the first OnCreated already sees the final parent
    // and pose.
    place(*copy);
    --hold_lifecycle_;
    // Inside a scene's build the scene's integration makes the calls.
    if (!hold_lifecycle_ && copy->activeInHierarchy()) ActivateSubtree(*copy);
    return copy;
}

void World::Destroy(EngineObject* target, float delay_seconds) {
    assert(IsMainThread());
    if (!target || !target->IsAlive()) return;
    // A negative delay counts as zero, and 0.5 becomes 500000 us. The due time is in scaled time,
    // so a time_scale of 0 holds delayed destroys back, while one without delay is carried out in
    // the next DestroyPhase.
    const int64_t delay = static_cast<int64_t>(std::max(0.0f, delay_seconds) * 1e6f);
    destroy_queue_.push_back({Ref<EngineObject>(target), time_.time_us + delay});
}

// The hooks run before this returns, but the memory of an object or component stays until
// CollectGarbage.
void World::DestroyImmediate(EngineObject* target) {
    assert(IsMainThread());
    if (!target || !target->IsAlive()) return;
    if (auto* object = dynamic_cast<Object*>(target)) {
        DestroyObjectNow(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        DestroyComponentNow(*component);
    } else {
        target->MarkDestroyed();
    }
}

void World::DestroyComponentNow(Component& c) {
    if (!c.IsAlive() || c.destroying_) return;
    // Stops a hook that destroys the same component again from starting over.
    c.destroying_ = true;
    DeactivateComponent(c);
    Unregister(c);
    // OnDestroyed is paired with OnCreated: a component that was never active gets neither.
    if (c.created_) SafeCall(c, &Component::OnDestroyed);
    for (auto& m : modules_)
        Guarded([&] { m->OnComponentDestroyed(c); });
    auto& list = c.object_->components_;
    // Searched only now, because the hooks above may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    c.MarkDestroyed();
    if (it != list.end()) {
        // Kept instead of freed, as one of the component's own methods may still be running
        // further up the stack.
        graveyard_.push_back(std::move(*it));
        list.erase(it);
        Object::ComponentsChanged();
    }
}

void World::DestroyObjectNow(Object& object) {
    if (!object.IsAlive() || object.destroying_) return;
    // Each nesting depth has its own reusable list, so a hook that destroys another tree does not
    // overwrite this one. The lists are held by pointer, so the reference taken below stays valid
    // when the outer vector grows.
    if (destroy_trees_.size() == destroy_depth_)
        destroy_trees_.push_back(std::make_unique<std::vector<Object*>>());
    std::vector<Object*>& tree = *destroy_trees_[destroy_depth_];
    ++destroy_depth_;
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{destroy_depth_};
    tree.clear();
    PreOrder(object, tree);
    // Marks the whole tree before any hook runs, so a hook that destroys a member of it returns at
    // once instead of taking it apart twice.
    for (Object* o : tree)
        o->destroying_ = true;
    // The whole tree is deactivated before the first OnDestroyed.
    if (object.activeInHierarchy()) DeactivateSubtree(object);
    for (Object* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->IsAlive() || c->destroying_) continue;
            c->destroying_ = true;
            Unregister(*c);
            if (c->created_) SafeCall(*c, &Component::OnDestroyed);
            for (auto& m : modules_)
                Guarded([&] { m->OnComponentDestroyed(*c); });
        }
    }
    // Modules hear about the objects only after the components of the whole tree have had their
    // calls.
    for (Object* o : tree)
        for (auto& m : modules_)
            Guarded([&] { m->OnObjectDestroyed(*o); });

    // Detach the subtree's root from its parent or scene.
    Transform& t = object.transform_;
    if (t.parent_) {
        auto& sib = t.parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
        t.parent_ = nullptr;
    } else if (object.scene_) {
        object.scene_->roots_.Remove(object);
    }
    // Collected again because the hooks may have added or moved children; the steps below must
    // cover the tree as it now stands.
    tree.clear();
    PreOrder(object, tree);
    for (Object* o : tree) {
        for (auto& c : o->components_) {
            c->MarkDestroyed();
            graveyard_.push_back(std::move(c));
        }
        o->components_.clear();
        Object::ComponentsChanged();
        o->MarkDestroyed();
        o->scene_ = nullptr;
        auto& slot = objects_[o->store_index_];
        if (slot.get() == o) {
            // The slot stays behind as a null, so the positions of other objects do not shift
            // under loops that go through objects_ by index.
            graveyard_.push_back(std::move(slot));
            ++dead_slots_;
        }
    }
}

// Inactive objects and templates are left out. The result is in creation order, which is also what
// decides the match in the two single-object searches below.
std::vector<Object*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (o && o->IsAlive() && !o->is_template_ && o->tag_ == tag && o->activeInHierarchy())
            out.push_back(o.get());
    return out;
}

Object* World::FindObjectWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o && o->IsAlive() && !o->is_template_ && o->tag_ == tag && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

Object* World::FindObject(std::string_view name) const {
    for (auto& o : objects_)
        if (o && o->IsAlive() && !o->is_template_ && o->name() == name && o->activeInHierarchy())
            return o.get();
    return nullptr;
}

// Counts inactive objects too, unlike the searches above.
size_t World::liveObjectCount() const {
    size_t n = 0;
    for (auto& o : objects_)
        if (o && o->IsAlive() && !o->is_template_) ++n;
    return n;
}

// --- scenes --------------------------------------------------------------------------------

Scene* World::NewScene(std::string name) {
    auto scene = std::make_unique<Scene>();
    scene->handle_ = next_scene_handle_++;
    scene->path_ = "Assets/Scenes/" + name + ".scene";
    auto it = std::find(build_list_.begin(), build_list_.end(), name);
    // With a build list of Menu and Level, Level gets 1; a name that is not listed gets -1.
    scene->build_index_ = it == build_list_.end() ? -1 : static_cast<int>(it - build_list_.begin());
    scene->name_ = std::move(name);
    scenes_.push_back(std::move(scene));
    return scenes_.back().get();
}

void World::IntegrateScene(Scene& scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Collected first, because UnloadScene erases from scenes_.
        std::vector<Scene*> others;
        for (auto& s : scenes_)
            if (s.get() != &scene) others.push_back(s.get());
        for (Scene* s : others)
            UnloadScene(*s);
    }
    scene.loaded_ = true;
    Scene* previous_integrating = integrating_scene_;
    integrating_scene_ = &scene;
    ++hold_lifecycle_;
    bool built = false;
    // If the build throws, built stays false and an error is logged, but what was made up to then
    // is still brought to life below.
    GuardedCall([&] {
        if (scene_source_ && scene_source_->Build(scene.name_, scene)) {
            built = true;
            return;
        }
        auto it = scene_builders_.find(scene.name_);
        if (it != scene_builders_.end()) built = it->second(scene);
    });
    --hold_lifecycle_;
    if (!built) Log::Error("Scene '" + scene.name_ + "' has no contents that could be built");

    std::vector<Object*> objects;
    scene.roots_.ForEach([&](Object& root) { PreOrder(root, objects); });
    // Held as Refs, since a hook may destroy components whose turn is still to come.
    std::vector<Ref<Component>> components;
    for (Object* o : objects)
        if (o->activeInHierarchy())
            for (auto& c : o->components_)
                components.emplace_back(c.get());
    // Being stable, the sort keeps parents before children among components of equal execution
    // order.
    std::stable_sort(components.begin(), components.end(), [](const auto& a, const auto& b) {
        return a->typeInfo().execution_order < b->typeInfo().execution_order;
    });
    for (auto& ref : components) {
        Component* c = ref.get();
        // Objects from the placeholder scene may have components that were created earlier; they
        // must not get a second OnCreated.
        if (!c || c->created_ || !c->object_->activeInHierarchy()) continue;
        c->created_ = true;
        SafeCall(*c, &Component::OnCreated);
    }
    // A second pass, so OnCreated has run for all components that get it here before the first
    // OnActivated of this pass. ActivateSubtree, by contrast, takes each component through both at
    // once.
    for (auto& ref : components) {
        Component* c = ref.get();
        if (!c || !c->created_ || !c->object_->activeInHierarchy()) continue;
        ActivateComponent(*c);
    }
    // Reset before the event, so objects made by its handlers no longer go into this scene by
    // default.
    integrating_scene_ = previous_integrating;
    GuardedCall([&] { scene_loaded_.Raise(&scene, mode); });
}

void World::UnloadScene(Scene& scene) {
    for (Object* root : scene.roots_.Snapshot())
        if (root->IsAlive()) DestroyObjectNow(*root);
    scene.loaded_ = false;
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
    std::unique_ptr<Scene> owned;
    if (it != scenes_.end()) {
        // Out of scenes_ before the event is raised, so handlers no longer find it among the open
        // scenes.
        owned = std::move(*it);
        scenes_.erase(it);
    }
    GuardedCall([&] { scene_unloaded_.Raise(&scene); });
    if (active_scene_ == &scene) {
        // Falls back to the scene that has been open longest, or to none. During a Single load
        // that can already be the incoming scene.
        Scene* next = scenes_.empty() ? nullptr : scenes_.front().get();
        active_scene_ = next;
        GuardedCall([&] { active_scene_changed_.Raise(&scene, next); });
    }
    // Unloaded scenes stay allocated for the world's lifetime, so a kept Scene* never dangles.
    if (owned) retired_scenes_.push_back(std::move(owned));
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (std::find(build_list_.begin(), build_list_.end(), name) == build_list_.end()) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it is not in the build's scene list");
        return op;
    }
    auto pending = std::make_unique<PendingSceneOp>();
    pending->kind = PendingSceneOp::Kind::Load;
    pending->name = std::string(name);
    pending->mode = mode;
    // With a latency of 1, a request made in frame 10 is carried out in frame 11.
    pending->ready_frame = time_.frame_count + scene_latency_;
    pending->operation = op;
    scene_ops_.push_back(std::move(pending));
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(std::string_view name) {
    // Scenes already on their way out are passed over, so a second call reaches the next open
    // scene of that name.
    for (auto& s : scenes_)
        if (s->name_ == name && !s->unloading_) return UnloadSceneAsync(s.get());
    Log::Error("Scene '" + std::string(name) + "' couldn't be unloaded because it is not open");
    return std::make_shared<AsyncOperation>();
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (!scene || !scene->loaded_ || scene->unloading_ || scene->persistent_) {
        Log::Error("Scene to unload is invalid");
        return op;
    }
    // Only blocks a second request; the contents stay alive until ScenePhase gets to this one.
    scene->unloading_ = true;
    auto pending = std::make_unique<PendingSceneOp>();
    pending->kind = PendingSceneOp::Kind::Unload;
    pending->name = scene->name_;
    pending->scene_handle = scene->handle_;
    pending->ready_frame = time_.frame_count + scene_latency_;
    pending->operation = op;
    scene_ops_.push_back(std::move(pending));
    return op;
}

void World::ScenePhase() {
    // Due requests are moved out first, because the hooks they trigger may queue more. Those wait
    // for a later frame, and the order of requests is kept.
    std::vector<std::unique_ptr<PendingSceneOp>> due;
    for (auto it = scene_ops_.begin(); it != scene_ops_.end();) {
        if ((*it)->ready_frame <= time_.frame_count) {
            due.push_back(std::move(*it));
            it = scene_ops_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& op : due) {
        if (op->kind == PendingSceneOp::Kind::Load) {
            Scene* scene = NewScene(op->name);
            IntegrateScene(*scene, op->mode);
            // An additive scene becomes active only if there is no active one.
            if (op->mode == LoadSceneMode::Single || !active_scene_) SetActiveScene(scene);
        } else {
            Scene* scene = nullptr;
            for (auto& s : scenes_)
                if (s->handle_ == op->scene_handle) scene = s.get();
            // A Single load earlier in this loop may have unloaded the scene already; the
            // operation is completed all the same.
            if (scene) UnloadScene(*scene);
        }
        op->operation->Complete();
    }
}

bool World::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene->persistent_) {
        Log::Error("SetActiveScene: the scene is not loaded");
        return false;
    }
    // Choosing the active scene again counts as success but raises no event.
    if (scene == active_scene_) return true;
    Scene* previous = active_scene_;
    active_scene_ = scene;
    GuardedCall([&] { active_scene_changed_.Raise(previous, scene); });
    return true;
}

std::vector<Scene*> World::openScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        out.push_back(s.get());
    return out;
}

// With several scenes of the same name, the one opened first is returned.
Scene* World::FindScene(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

}  // namespace engine
