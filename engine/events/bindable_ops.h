#pragma once
// Named operations that designer data may bind to (button clicks, toggles, designer events,
// animation and sequence events): a registry per type of component, scene object or settings
// asset, since C++ has no reflection.
//
// A type lists its bindable operations once, inside its declaration:
//
//     class QorvUiToggle : public engine::Component {
//         RW_COMPONENT("Qorv.QorvCore.QorvUiToggle")
//         void Click();
//         void SetState(bool on);
//         RW_BINDABLE(QorvUiToggle, Click, SetState)
//     };
//
// and its area's explicit registration function (never a static initialiser) calls
// `engine::BindableOps::Register<QorvUiToggle>();`. RW_BINDABLE leaves the access public.
//
// Each listed member must be a non-overloaded member function taking nothing or one bool, int,
// float or std::string (by value or const reference), or one Object* or Transform* (a designer
// listener passes a scene object of its file, see designer_event.h); its result is ignored.
// Overloaded names or adapted calls use the explicit form instead:
//
//     engine::BindableOps::Register<QorvReview>([](engine::BindableTable<QorvReview>& t) {
//         t.Add("ShowEnabledStar", &QorvReview::ShowEnabledStar);
//         t.AddCall<int>("ResultReview", [](QorvReview& r, int n) { r.Result(n); });
//     });
//
// Lookup: an operation registered for the target's exact class wins; otherwise the first
// registered base class or interface of the target that has the name (registration order).
// Registering a name again for the same type replaces it. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/preprocessor.h"
#include "engine/events/event_arg.h"

namespace engine {

struct BindableOp {
    std::string name;
    ArgKind parameter = ArgKind::None;
    // Called with an argument of `parameter`'s kind (monostate for none); does nothing when the
    // target is not of the registering type.
    std::function<void(EngineObject& target, const EventArg& arg)> call;
};

template <class T>
class BindableTable {
public:
    template <class R>
    void Add(std::string name, R (T::*fn)()) {
        AddCall(std::move(name), [fn](T& t) { (t.*fn)(); });
    }
    template <class R>
    void Add(std::string name, R (T::*fn)() const) {
        AddCall(std::move(name), [fn](T& t) { (t.*fn)(); });
    }
    template <class R, class A>
    void Add(std::string name, R (T::*fn)(A)) {
        static_assert(BindableValue<A>,
                      "a bindable operation takes bool, int, float, string, Object* or Transform*");
        using V = std::remove_cvref_t<A>;
        AddCall<V>(std::move(name), [fn](T& t, V v) { (t.*fn)(std::move(v)); });
    }
    template <class R, class A>
    void Add(std::string name, R (T::*fn)(A) const) {
        static_assert(BindableValue<A>,
                      "a bindable operation takes bool, int, float, string, Object* or Transform*");
        using V = std::remove_cvref_t<A>;
        AddCall<V>(std::move(name), [fn](T& t, V v) { (t.*fn)(std::move(v)); });
    }
    void AddCall(std::string name, std::function<void(T&)> f) {
        ops_.push_back(
            {std::move(name), ArgKind::None, [f = std::move(f)](EngineObject& o, const EventArg&) {
                 if (auto* t = dynamic_cast<T*>(&o)) f(*t);
             }});
    }
    template <class V>
    void AddCall(std::string name, std::function<void(T&, V)> f) {
        static_assert(BindableValue<V>,
                      "a bindable operation takes bool, int, float, string, Object* or Transform*");
        ops_.push_back({std::move(name), ArgTraits<V>::kKind,
                        [f = std::move(f)](EngineObject& o, const EventArg& a) {
                            auto* t = dynamic_cast<T*>(&o);
                            std::optional<V> v = ArgTraits<V>::FromArg(a);
                            if (t && v) f(*t, std::move(*v));
                        }});
    }

    std::vector<BindableOp>& ops() { return ops_; }

private:
    std::vector<BindableOp> ops_;
};

class BindableOps {
public:
    // Registers the operations T lists with RW_BINDABLE.
    template <class T>
    static void Register() {
        BindableTable<T> table;
        T::RwBindableOps(table);
        Add(std::type_index(typeid(T)), &IsA<T>, std::move(table.ops()));
    }
    // Registers operations through a table-filling function.
    template <class T>
    static void Register(const std::function<void(BindableTable<T>&)>& fill) {
        BindableTable<T> table;
        fill(table);
        Add(std::type_index(typeid(T)), &IsA<T>, std::move(table.ops()));
    }

    // The operation `name` of the target's type, or none.
    static std::shared_ptr<const BindableOp> Find(const EngineObject& target,
                                                  std::string_view name);
    // The target's designer type name: the component's dotted name, the asset's type, "Object".
    static std::string TypeNameOf(const EngineObject& target);

private:
    template <class T>
    static bool IsA(const EngineObject& o) {
        return dynamic_cast<const T*>(&o) != nullptr;
    }
    static void Add(std::type_index type, bool (*is)(const EngineObject&),
                    std::vector<BindableOp> ops);
};

}  // namespace engine

#define RW_BINDABLE_ADD_(Type, op) rw_table.Add(#op, &Type::op);

// Lists a type's bindable operations; place inside its declaration. Leaves the access public.
#define RW_BINDABLE(Type, ...)                                                        \
public:                                                                               \
    static void RwBindableOps(::engine::BindableTable<Type>& rw_table) {              \
        RW_FOR_EACH(RW_BINDABLE_ADD_, Type, __VA_ARGS__) static_cast<void>(rw_table); \
    }
