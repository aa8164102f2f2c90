#pragma once
// Components: behaviour attached to a scene object and driven by the engine's lifecycle calls.
//
// Calling rules (engine/base/world.h implements them):
// - OnCreated runs once, at the object's first activation in the hierarchy (at once when added
//   to, or instantiated as, an active object; later for an inactive one). A component whose
//   object never becomes active gets neither OnCreated nor OnActivated, but its operations may
//   still be called.
// - OnActivated / OnDeactivated follow every change of the enabled switch and of the object's
//   active-in-hierarchy state, and are always balanced.
// - OnStarted runs once, in the frame's start phase, before the first OnPhysicsStep or OnFrame,
//   and only while enabled and active; a component that is inactive at that point starts at the
//   start phase after its next activation.
// - OnFrame, OnLateFrame, OnPhysicsStep and OnDrawOverlay run for started, enabled components of
//   active objects, ordered by execution order, then creation order. Only types that override a
//   call are registered for it.
// - Destroy is deferred to the frame's destroy phase; destruction calls OnDeactivated (if
//   active) then OnDestroyed, and only for components that got OnCreated.
// - An exception escaping any of these calls is written to the exception log; the frame goes on.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/base/handle.h"

namespace engine {

class Object;
class Transform;
class Collider;
class RefRemapper;

enum CallbackBit : uint32_t {
    kCallsFrame = 1u << 0,
    kCallsLateFrame = 1u << 1,
    kCallsPhysicsStep = 1u << 2,
    kCallsDrawOverlay = 1u << 3,
    kCallsContacts = 1u << 4,  // any of OnContactEnter, OnContactStay, OnContactExit
};

class Component;

// Per-type facts every component carries: the C++ type, the full dotted type name, the execution
// order and which per-frame and contact calls the type overrides. `clone` copies a component for
// template instantiation (none for types that cannot be copied); it relies on every component
// carrying the facts of its own most derived type, which Object::AddComponent checks.
struct ComponentTypeInfo {
    const std::type_info* cpp_type = nullptr;
    std::string_view full_name;
    int execution_order = 0;
    uint32_t callbacks = 0;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;

    template <class T>
    static const ComponentTypeInfo& Of();
};

class Component : public EngineObject {
public:
    static constexpr std::string_view kTypeName = "Engine.Component";
    static constexpr int kExecutionOrder = 0;

    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    Object& gameObject() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Bumped whenever any component's enabled switch changes.
    static uint64_t enabledStamp();
    // Enabled, created and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool IsCreated() const { return created_; }
    bool IsStarted() const { return started_; }
    // While it, or its object, is being destroyed (OnDestroyed runs then).
    bool isBeingDestroyed() const;

    std::string_view TypeName() const { return type_ ? type_->full_name : kTypeName; }
    const ComponentTypeInfo& typeInfo() const { return *type_; }

    // Lifecycle calls.
    virtual void OnCreated() {}
    virtual void OnActivated() {}
    virtual void OnStarted() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDeactivated() {}
    virtual void OnDestroyed() {}
    virtual void OnAppPause(bool /*paused*/) {}
    virtual void OnAppFocus(bool /*focused*/) {}
    virtual void OnAppQuit() {}
    virtual void OnContactEnter(Collider& /*other*/) {}
    virtual void OnContactStay(Collider& /*other*/) {}
    virtual void OnContactExit(Collider& /*other*/) {}
    virtual void OnDrawOverlay() {}

    // After a template is instantiated, rewrites handles that point inside the template to the
    // matching objects of the copy. Designer-field tables implement it.
    virtual void RemapRefs(const RefRemapper& /*remapper*/) {}

private:
    friend class World;
    friend class Object;

    // The switches first: they fill the end of the identity's last word, so a derived type's
    // first fields share the cache line of the table pointer more often.
    bool enabled_ = true;
    bool created_ = false;
    bool activated_ = false;  // between OnActivated and OnDeactivated
    bool started_ = false;
    bool pending_start_ = false;
    bool registered_ = false;  // in the per-frame call lists
    bool destroying_ = false;
    Object* object_ = nullptr;
    const ComponentTypeInfo* type_ = nullptr;
    uint64_t sequence_ = 0;  // creation order
};

namespace detail {

// Re-declares the per-frame and contact calls as public, so a type may override them as protected
// and still be detected: &Probe::OnFrame names the most derived override, whatever its access.
template <class T>
struct CallbackProbe : T {
    using T::OnContactEnter;
    using T::OnContactExit;
    using T::OnContactStay;
    using T::OnDrawOverlay;
    using T::OnFrame;
    using T::OnLateFrame;
    using T::OnPhysicsStep;
};

// A final type cannot be probed; its overrides must then be public.
template <class T>
using ProbeFor = std::conditional_t<std::is_final_v<T>, T, CallbackProbe<T>>;

template <class T>
constexpr uint32_t OverriddenCallbacks() {
    using P = ProbeFor<T>;
    uint32_t calls = 0;
    if (!std::is_same_v<decltype(&P::OnFrame), decltype(&Component::OnFrame)>) calls |= kCallsFrame;
    if (!std::is_same_v<decltype(&P::OnLateFrame), decltype(&Component::OnLateFrame)>)
        calls |= kCallsLateFrame;
    if (!std::is_same_v<decltype(&P::OnPhysicsStep), decltype(&Component::OnPhysicsStep)>)
        calls |= kCallsPhysicsStep;
    if (!std::is_same_v<decltype(&P::OnDrawOverlay), decltype(&Component::OnDrawOverlay)>)
        calls |= kCallsDrawOverlay;
    if (!std::is_same_v<decltype(&P::OnContactEnter), decltype(&Component::OnContactEnter)> ||
        !std::is_same_v<decltype(&P::OnContactStay), decltype(&Component::OnContactStay)> ||
        !std::is_same_v<decltype(&P::OnContactExit), decltype(&Component::OnContactExit)>)
        calls |= kCallsContacts;
    return calls;
}

}  // namespace detail

// dynamic_cast<T*>(component), remembered per concrete type: whether a component's most-derived
// type converts to T, and where the T part lies in it, never changes, so the cast itself runs
// once per type and later lookups are a short scan (component searches run every frame). Main
// thread only, like every engine object.
template <class T>
T* ComponentCast(Component* component) {
    struct Known {
        const std::type_info* type;
        bool is_t;
        std::ptrdiff_t offset;  // of the T part, from the Component part (may be negative)
    };
    static std::vector<Known> known;
    if (!component) return nullptr;
    const std::type_info* type = &typeid(*component);
    auto* base = reinterpret_cast<char*>(component);
    for (const Known& k : known)
        if (k.type == type) return k.is_t ? reinterpret_cast<T*>(base + k.offset) : nullptr;
    T* cast = dynamic_cast<T*>(component);
    known.push_back({type, cast != nullptr, cast ? reinterpret_cast<char*>(cast) - base : 0});
    return cast;
}

template <class T>
const ComponentTypeInfo& ComponentTypeInfo::Of() {
    static_assert(std::is_base_of_v<Component, T>);
    static const ComponentTypeInfo info = [] {
        ComponentTypeInfo i;
        i.cpp_type = &typeid(T);
        i.full_name = T::kTypeName;
        i.execution_order = T::kExecutionOrder;
        i.callbacks = detail::OverriddenCallbacks<T>();
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>) {
            i.clone = [](const Component& source) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(source));
            };
        }
        return i;
    }();
    return info;
}

}  // namespace engine

// Declares a component type's full dotted name (and optionally shadows kExecutionOrder after
// it). Place at the top of the class body; leaves the access public.
#define RW_COMPONENT(FullName) \
public:                        \
    static constexpr std::string_view kTypeName = FullName;
