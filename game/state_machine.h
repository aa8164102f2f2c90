#pragma once
// The worker's state machine: at most one state per class, one of them active.
//
// - AddState<T>(state): registers `state` (not owned; the owner keeps it alive for as long as
//   the machine) under class T, replacing an earlier state of that class.
// - Enter<T>(): Exit() on the active state (if any), T's state becomes the active one, its
//   Enter() runs, then StateChanged is raised with it. There is no guard against entering the
//   active state again: it is exited and entered once more.
// - GetState<T>(): the state registered under T.
// - ClearAllState(): forgets every registered state; the active one is left as it is.
// A class that was never registered is a clear error: Enter<T> and GetState<T> throw
// std::out_of_range naming the class, and Enter<T> does so before anything changes, so the
// active state is neither exited nor replaced. Nothing is ever made up in its place.
// Main thread only.
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "engine/base/event.h"
#include "game/i_state.h"

namespace Qorv_Rillwright::Scripts::Logic::Players::States {

class StateMachine {
public:
    engine::Event<IState*> StateChanged;

    template <class T>
    void AddState(T* state) {
        _states[std::type_index(typeid(T))] = state;
    }

    template <class T>
    T* Enter() {
        T* state = ChangeState<T>();
        IState* entered = state;
        entered->Enter();
        StateChanged.Raise(entered);
        return state;
    }

    template <class T>
    T* GetState() const {
        return static_cast<T*>(Lookup(typeid(T)));
    }

    void ClearAllState() { _states.clear(); }

    IExitableState* activeState() const { return _activeState; }
    template <class T>
    bool IsActive() const {
        auto it = _states.find(std::type_index(typeid(T)));
        return it != _states.end() && it->second == _activeState && _activeState != nullptr;
    }

private:
    template <class T>
    T* ChangeState() {
        T* state = GetState<T>();
        if (_activeState != nullptr) _activeState->Exit();
        _activeState = state;
        return state;
    }

    IExitableState* Lookup(const std::type_info& type) const;

    std::unordered_map<std::type_index, IExitableState*> _states;
    IExitableState* _activeState = nullptr;
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players::States
