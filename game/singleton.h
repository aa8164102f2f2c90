#pragma once
// The game's own singleton base for components (separate from the framework's QorvSingleton).
//
//     class SoundManager : public Singleton<SoundManager> { RW_COMPONENT("...SoundManager") ... };
//     SoundManager* sound = SoundManager::Instance();   // may be none, see below
//
// Per type T (the deriving component class itself):
// - Instance() takes T's lock and, while there is no live instance and T is not quitting,
//   searches the loaded scenes (persistent objects included) for the first active component of
//   type T and keeps it. When there is none, it creates an object named "[SINGLETON]" followed by
//   T's full dotted type name (T::kTypeName; a type in the global namespace gives its bare class
//   name), adds a T, keeps it and makes the object persistent across scene loads. An instance
//   found by the search is used where it is and never made persistent.
// - The destruction of the last live T sets T's quitting flag for good: from then on Instance()
//   creates nothing and returns none (the kept instance reads none once destroyed). An instance
//   placed in a scene therefore ends the singleton when that scene unloads; callers test the
//   result. Destroying one of several copies ends nothing: when it was the kept instance, the
//   next Instance() finds a survivor through the search.
// - The lock is recursive and process-wide, created when T is first used, so an OnCreated of T
//   that calls Instance() inside the creating call gets the new component. The instance and the
//   quitting flag live in the current world: each world (each test) starts with none.
//
// A deriving class that overrides OnDestroyed calls Singleton::OnDestroyed() first.
#include <mutex>
#include <string>

#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/base/world.h"

namespace Qorv_Rillwright::Scripts::Core {

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        std::scoped_lock lock(Lock());
        auto& state = State();
        if (!state.instance && !state.isApplicationQuitting) {
            engine::World& world = engine::World::Current();
            state.instance = world.FindFirstOfType<T>();
            if (!state.instance) {
                engine::Object* object = engine::Object::Create(ObjectName());
                state.instance = object->AddComponent<T>();
                world.MakePersistent(*object);
            }
        }
        return state.instance.get();
    }

    // "[SINGLETON]" + T's full type name.
    static std::string ObjectName() { return "[SINGLETON]" + std::string(T::kTypeName); }

    // Set once the last live T has been destroyed; never cleared in this world.
    static bool isApplicationQuitting() { return State().isApplicationQuitting; }

protected:
    void OnDestroyed() override {
        std::scoped_lock lock(Lock());
        auto& state = State();
        if (state.instance.get() == this) state.instance = nullptr;
        bool survivors = false;
        for (T* other : engine::World::Current().FindAllOfType<T>(true))
            survivors = survivors || (other != this && !other->isBeingDestroyed());
        if (!survivors) state.isApplicationQuitting = true;
    }

private:
    struct SingletonState {
        engine::Ref<T> instance;  // _instance
        bool isApplicationQuitting = false;
    };
    static SingletonState& State() { return engine::World::Current().Statics<SingletonState>(); }
    static std::recursive_mutex& Lock() {
        static std::recursive_mutex lock;  // _lock
        return lock;
    }
};

}  // namespace Qorv_Rillwright::Scripts::Core
