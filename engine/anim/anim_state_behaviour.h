#pragma once
// Per-state behaviours: small objects that designers attach to states of an animator controller
// (by registered type name in the controller's "behaviours" lists). Each animator makes its own
// instance of every behaviour of every state when it gets its controller, so fields a behaviour
// keeps (a found reader, a counter) belong to that animator and that state.
//
// Calls, made during the animator's update (see animator.h):
//   OnAnimStateEnter  when the state starts playing: the first state, an immediate switch, or
//                     the start of a blend into it;
//   OnAnimStateExit   when it stops: an immediate switch away, or the end of a blend out of it.
// `shortNameHash` is Animator::StringToHash of the state's own name (no layer prefix).
// Exceptions are written to the exception log; the animator goes on.
//
// Types are registered explicitly from set-up code:
//     AnimStateBehaviours::Register<AnimatorStateReporter>("Game.AnimatorStateReporter");
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Animator;

class AnimStateBehaviour {
public:
    virtual ~AnimStateBehaviour() = default;
    virtual void OnAnimStateEnter(Animator& /*animator*/, int /*shortNameHash*/) {}
    virtual void OnAnimStateExit(Animator& /*animator*/, int /*shortNameHash*/) {}
};

class AnimStateBehaviours {
public:
    using Factory = std::function<std::unique_ptr<AnimStateBehaviour>()>;

    // Registering a name again replaces its factory.
    static void Register(std::string type_name, Factory factory);
    template <class T>
    static void Register(std::string type_name) {
        static_assert(std::is_base_of_v<AnimStateBehaviour, T>);
        Register(std::move(type_name), [] { return std::make_unique<T>(); });
    }
    static bool Has(std::string_view type_name);
    // A new instance; none when the name is not registered.
    static std::unique_ptr<AnimStateBehaviour> Create(std::string_view type_name);
    // Forgets every registration (tests).
    static void Clear();
};

}  // namespace engine
