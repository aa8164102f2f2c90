#pragma once
// Base of every framework service component: one registered instance per service type T (the
// deriving class itself), found or created on demand, optionally parented under the persistent
// root "[Qorv] Singletons".
//
// Per type T: the registered instance, a quitting flag and a count of the live instances. Each
// instance counts itself once, at its first activation, and uncounts at its destruction only if
// it counted, so switching one off and on, or destroying a copy that was never enabled, leaves
// the count right. While the flag is set (after the application-quit call, or after the last
// counted instance of T was destroyed) Instance warns "Приложение закрывается!" + full type
// name, creates nothing and returns none, and HasInstance is false; the flag clears when an
// instance of T is activated again. Destroying an unregistered copy keeps the registration; the
// registered one's destruction clears it, and the next Instance finds a survivor through the
// scene search. The statics live in the current world, so each world starts with none.
//
// Overrides of the lifecycle calls call the base operation first.
#include <string>

#include "core/base/qorv_log.h"
#include "core/base/qorv_root_for_singletons.h"
#include "engine/async/task.h"
#include "engine/async/task_waits.h"
#include "engine/base/log.h"
#include "engine/base/world.h"

namespace Qorv::QorvCore::Scripts::Patterns {

template <class T>
class QorvSingleton : public engine::Component {
public:
    QorvSingleton() = default;
    // A copy (template instantiation) counts itself when it is activated.
    QorvSingleton(const QorvSingleton& other) : engine::Component(other) {}

    static T* Instance() {
        auto& s = SingletonStatics();
        if (s.application_is_quitting) {
            engine::Log::Warning("Приложение закрывается!" + FullName());
            return s.instance.get();
        }
        if (!s.instance) {
            s.instance = engine::World::Current().FindFirstOfType<T>();
            InstantiateSingleton(false);
        }
        return s.instance.get();
    }

    static bool HasInstance() {
        return !SingletonStatics().application_is_quitting && !IsDestroyed();
    }
    static bool IsDestroyed() { return !SingletonStatics().instance; }

    static void InstantiateSingleton(bool root) {
        auto& s = SingletonStatics();
        if (s.instance) return;
        engine::Object* object = engine::Object::Create(FullName());
        T* component = object->AddComponent<T>();
        s.instance = component;
        component->Instantiated();
        object->SetName("[Qorv] " + FullName());
        if (root) ToRootForSingletons();
    }

    static void ToRootForSingletons() {
        if (!QorvRootForSingletons::HasInstance()) QorvRootForSingletons::Initialize();
        T* instance = SingletonStatics().instance.get();
        engine::Transform* root = QorvRootForSingletons::Instance();
        if (instance && root) instance->transform().SetParent(root, true);
    }

    static std::string FullName() { return std::string(T::kTypeName); }

    // Completes once HasInstance is true, testing every 10 frames.
    static engine::Task<void> WaitInstance() {
        while (!HasInstance())
            co_await engine::DelayFrame(10);
    }

    // Test view of the per-type statics.
    static int32_t InstanceCount() { return SingletonStatics().count; }
    static bool ApplicationIsQuitting() { return SingletonStatics().application_is_quitting; }

protected:
    void OnCreated() override {
        auto& s = SingletonStatics();
        if (!s.instance) s.instance = static_cast<T*>(this);
    }
    void OnStarted() override {}
    void OnActivated() override {
        auto& s = SingletonStatics();
        if (!counted_) {
            counted_ = true;
            ++s.count;
        }
        s.application_is_quitting = false;
    }
    void OnDestroyed() override {
        auto& s = SingletonStatics();
        if (s.instance.get() == this) s.instance = nullptr;
        if (!counted_) return;
        counted_ = false;
        --s.count;
        if (s.count <= 0) s.application_is_quitting = true;
    }
    void OnAppQuit() override {
        auto& s = SingletonStatics();
        s.instance = nullptr;
        s.application_is_quitting = true;
    }
    virtual void Instantiated() { Log::QorvLog::Log(FullName(), "Instantiated"); }

private:
    bool counted_ = false;  // this instance is in the count

    struct SingletonState {
        engine::Ref<T> instance;               // _sInstance
        bool application_is_quitting = false;  // SApplicationIsQuitting
        int32_t count = 0;                     // _count
    };
    static SingletonState& SingletonStatics() {
        return engine::World::Current().Statics<SingletonState>();
    }
};

}  // namespace Qorv::QorvCore::Scripts::Patterns
