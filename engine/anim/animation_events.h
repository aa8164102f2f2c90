#pragma once
// Receivers of animation events: a registry of operations per component type, filled by explicit
// registration calls from each area's set-up code (never from static initialisers):
//
//     AnimationEvents::Register<Player>("HitLogicEvent", &Player::HitLogicEvent);
//
// When a clip's playhead passes an event, every live component of the animator's object (enabled
// or not, in component order) whose type (or a base type) registered the event's function name
// receives one call. Supported operation shapes and what they get from the event's argument:
//   void()                          the argument is ignored
//   void(float) / void(double)      a number (none gives 0)
//   void(int)                       a whole number (none gives 0)
//   void(const std::string&) and
//   void(std::string_view)          a text (none gives "")
// An argument of the wrong kind skips that receiver with a reported problem. Registering the
// same (type, name) again replaces the operation.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/anim/animator_controller.h"
#include "engine/base/component.h"

namespace engine {

class Object;

class AnimationEvents {
public:
    enum class Outcome { NotThisType, Called, BadArgument };
    // Calls the operation when `component` has the registered type.
    using Invoker = std::function<Outcome(Component&, const AnimationEventArgument&)>;

    struct DispatchResult {
        int receivers = 0;    // components that were called
        std::string problem;  // first argument mismatch, if any
    };

    static void Register(std::string function, std::type_index type, Invoker invoker);

    template <class T>
    static void Register(std::string function, void (T::*method)()) {
        Register(std::move(function), typeid(T), Bind<T>([method](T& t, const auto&) {
                     (t.*method)();
                     return Outcome::Called;
                 }));
    }
    template <class T, class A>
    requires std::is_arithmetic_v<A>
    static void Register(std::string function, void (T::*method)(A)) {
        Register(std::move(function), typeid(T),
                 Bind<T>([method](T& t, const AnimationEventArgument& arg) {
                     using Kind = AnimationEventArgument::Kind;
                     if (arg.kind == Kind::Text) return Outcome::BadArgument;
                     if constexpr (std::is_integral_v<A>) {
                         if (arg.number != static_cast<double>(static_cast<long long>(arg.number)))
                             return Outcome::BadArgument;
                     }
                     (t.*method)(static_cast<A>(arg.number));
                     return Outcome::Called;
                 }));
    }
    template <class T, class S>
    requires(std::is_same_v<S, const std::string&> ||
             std::is_same_v<S, std::string_view>) static void Register(std::string function,
                                                                       void (T::*method)(S)) {
        Register(std::move(function), typeid(T),
                 Bind<T>([method](T& t, const AnimationEventArgument& arg) {
                     if (arg.kind == AnimationEventArgument::Kind::Number)
                         return Outcome::BadArgument;
                     (t.*method)(arg.text);
                     return Outcome::Called;
                 }));
    }

    static bool Has(std::string_view function);
    // Forgets every registration (tests).
    static void Clear();

    // Delivers one event to the components of `object`. Each call is guarded: an exception is
    // written to the exception log and the next receiver still runs.
    static DispatchResult Dispatch(Object& object, const AnimationEventDef& event);

private:
    template <class T, class F>
    static Invoker Bind(F call) {
        static_assert(std::is_base_of_v<Component, T>, "animation event receivers are components");
        return [call](Component& c, const AnimationEventArgument& arg) {
            T* typed = dynamic_cast<T*>(&c);
            if (!typed) return Outcome::NotThisType;
            return call(*typed, arg);
        };
    }
};

}  // namespace engine
