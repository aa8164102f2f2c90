#pragma once
// Designer-wirable events with zero or one argument (bool, int, float, std::string, Object* or
// Transform*).
//
// Two kinds of listener, kept apart:
// - Designer-set listeners (normally read from designer data): a target (component, scene
//   object or settings asset), the name of one of its bindable operations (bindable_ops.h) and
//   an argument mode: none, a static value stored with the listener, or the dynamic value the
//   event is raised with. A static value may be a scene object, given to operations taking an
//   Object* or (its transform) a Transform*; it is held by handle, and once that object is
//   destroyed the listener is skipped, as one whose target is destroyed is. The operation is looked
//   up when the listener is added ("bind time"); an unknown operation or a mismatched argument is
//   reported then, once, and that listener is kept but never runs (so the designer data is not
//   lost).
// - Code-added listeners: callables added at run time, each removable by the token AddListener
//   returns. RemoveAllListeners removes only these; designer-set listeners stay.
//
// Raise calls the designer-set listeners first, then the code-added ones, each in the order
// added. Both lists are snapshotted when the raise starts: a listener added during a raise runs
// from the next raise; a code listener removed during a raise is skipped if it has not run yet.
// A designer listener whose target has been destroyed is skipped. An exception from a listener
// ends the raise and reaches the raiser (as engine::Event does). Main thread only.
//
// Copying an event (as template instantiation copies components) copies its designer-set
// listeners only; the copy has no code listeners. Assigning a new event (`e = {}`) drops both
// kinds. RemapTargets rewrites designer targets that lie inside an instantiated template.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/events/bindable_ops.h"
#include "engine/events/event_arg.h"

namespace engine {

class RefRemapper;

enum class ListenerArgMode { None, Static, Dynamic };

struct DesignerListener {
    Ref<EngineObject> target;
    std::string operation;
    ListenerArgMode mode = ListenerArgMode::None;
    EventArg value;  // the static value (Static mode only)
};

class DesignerEventBase {
public:
    // Adds a designer-set listener and binds it. Returns "" when bound, else the reason it will
    // never run (no target, unknown operation, argument mismatch); the caller reports it.
    std::string TryAddDesignerListener(DesignerListener listener);
    // The same, writing a failure as one error line (prefixed by `where` when given).
    bool AddDesignerListener(DesignerListener listener, std::string_view where = {});
    std::vector<DesignerListener> designerListeners() const;
    size_t designerListenerCount() const { return designer_.size(); }
    // Bound listeners whose target is still alive.
    size_t liveDesignerListenerCount() const;
    void ClearDesignerListeners() { designer_.clear(); }
    void RemapTargets(const RefRemapper& remapper);

protected:
    explicit DesignerEventBase(ArgKind value_kind) : value_kind_(value_kind) {}
    DesignerEventBase(const DesignerEventBase&) = default;
    DesignerEventBase(DesignerEventBase&&) noexcept = default;
    DesignerEventBase& operator=(const DesignerEventBase&) = default;
    DesignerEventBase& operator=(DesignerEventBase&&) noexcept = default;
    ~DesignerEventBase() = default;

    void RaiseDesigner(const EventArg& dynamic_value) const;

private:
    struct Bound {
        DesignerListener spec;
        std::shared_ptr<const BindableOp> op;  // none: never runs
        EventArg arg;                          // static value coerced to the parameter kind
    };
    std::vector<std::shared_ptr<const Bound>> designer_;
    ArgKind value_kind_;
};

template <class... Args>
class DesignerEvent;

// An argument-less event.
template <>
class DesignerEvent<> : public DesignerEventBase {
public:
    using Handler = std::function<void()>;

    DesignerEvent() : DesignerEventBase(ArgKind::None) {}
    DesignerEvent(const DesignerEvent& other) : DesignerEventBase(other) {}
    DesignerEvent(DesignerEvent&&) noexcept = default;
    DesignerEvent& operator=(const DesignerEvent& other) {
        DesignerEventBase::operator=(other);
        code_.Clear();
        return *this;
    }
    DesignerEvent& operator=(DesignerEvent&&) noexcept = default;

    EventToken AddListener(Handler handler) { return code_.Add(std::move(handler)); }
    bool RemoveListener(EventToken token) { return code_.Remove(token); }
    void RemoveAllListeners() { code_.Clear(); }
    size_t listenerCount() const { return code_.Count(); }
    // True when a raise would call anything (bound designer listeners or code listeners).
    bool HasListeners() const { return liveDesignerListenerCount() > 0 || code_.HasHandlers(); }

    void Raise() const {
        RaiseDesigner(EventArg{});
        code_.Raise();
    }
    void Invoke() const { Raise(); }

private:
    Event<> code_;
};

// A one-argument event; T is bool, int, float, std::string, Object* or Transform*.
template <class T>
class DesignerEvent<T> : public DesignerEventBase {
    static_assert(BindableValue<T> && std::is_same_v<T, std::remove_cvref_t<T>>,
                  "designer events carry bool, int, float, std::string, Object* or Transform*");

public:
    using Handler = std::function<void(const T&)>;

    DesignerEvent() : DesignerEventBase(ArgTraits<T>::kKind) {}
    DesignerEvent(const DesignerEvent& other) : DesignerEventBase(other) {}
    DesignerEvent(DesignerEvent&&) noexcept = default;
    DesignerEvent& operator=(const DesignerEvent& other) {
        DesignerEventBase::operator=(other);
        code_.Clear();
        return *this;
    }
    DesignerEvent& operator=(DesignerEvent&&) noexcept = default;

    EventToken AddListener(Handler handler) { return code_.Add(std::move(handler)); }
    bool RemoveListener(EventToken token) { return code_.Remove(token); }
    void RemoveAllListeners() { code_.Clear(); }
    size_t listenerCount() const { return code_.Count(); }
    bool HasListeners() const { return liveDesignerListenerCount() > 0 || code_.HasHandlers(); }

    void Raise(const T& value) const {
        RaiseDesigner(ArgTraits<T>::ToArg(value));
        code_.Raise(value);
    }
    void Invoke(const T& value) const { Raise(value); }

private:
    Event<const T&> code_;
};

using DesignerEventBool = DesignerEvent<bool>;
using DesignerEventInt = DesignerEvent<int>;
using DesignerEventFloat = DesignerEvent<float>;
using DesignerEventString = DesignerEvent<std::string>;
using DesignerEventObject = DesignerEvent<Object*>;
using DesignerEventTransform = DesignerEvent<Transform*>;

}  // namespace engine
