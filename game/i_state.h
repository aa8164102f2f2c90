#pragma once
// The states of the worker's state machine.
namespace Qorv_Rillwright::Scripts::Logic::Players::States {

class IExitableState {
public:
    virtual ~IExitableState() = default;
    virtual void Exit() = 0;
};

class IState : public IExitableState {
public:
    virtual void Enter() = 0;
    virtual void Update() = 0;         // once per frame while active
    virtual void PhysicsUpdate() = 0;  // once per physics step while active
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players::States
