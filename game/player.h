#pragma once
// The worker the player steers: one object made from the "Player" template, taken from the pool
// at each level set-up. It hosts a state machine of three states (idle, movement, work; see
// idle_state.h, movement_state.h, work_state.h), passes the frame and physics-step calls to the
// active one, and carries commands (from the idle state, from its own hit animations and from
// paying zones) to the states through CommandReceived.
//
// - Init(joystick, scoreManager, data), once per level right after the pool hands the worker
//   out: keeps the joystick and the blackboard, builds the states, sets up the tools
//   (Instrument::Init) and the stock (Storage::Init(scoreManager)), writes the joystick, the
//   stock and its own transform into the blackboard (PlayerData::Init) and enters idle. Parts of
//   "_components" that are missing are one error line each (what needs them is skipped), and so
//   is a search mask that holds the worker's own layer (its collider would take one of the
//   search's three slots every time).
// - InitStates(): a fresh machine with the idle, movement and work states (made in that order;
//   the movement state hears commands before the work state). Calling it again replaces them.
// - Command(command): raises CommandReceived when it has handlers (paying zones reach the
//   worker through ICommander).
// - HitLogicEvent(): raises a new InteractionCommand; the hit animations' impact frames call it
//   as the animation event "HitLogicEvent".
// - RotateToTarget(direction): nothing for a direction whose squared length is below 1e-10.
//   Otherwise the target looks along (x, 0, z) with world up; the worker turns from its current
//   rotation towards it by at most 360 x the fixed physics step degrees (landing on it exactly
//   when nearer), handed to the rigid body as a kinematic rotation for the next step. The fixed
//   step is used for calls from frame steps too.
// - StartRoutine(routine): runs it on this component.
// - OnFrame: the active state's Update; OnPhysicsStep: its PhysicsUpdate.
// Designer fields: "_components", "_playerProps", "_findTargetProps", "_audioProps"
// (player_properties.h).
#include <memory>

#include <glm/vec3.hpp>

#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "game/commands.h"
#include "game/i_actor.h"
#include "game/i_routine_runner.h"
#include "game/i_state.h"
#include "game/joystick_virtual.h"
#include "game/player_data.h"
#include "game/player_properties.h"
#include "game/score_manager.h"
#include "game/state_machine.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

namespace States {
class IdleState;
class MovementState;
class WorkState;
}  // namespace States

class Player : public engine::Component,
               public Commander::ICommander,
               public IActor,
               public Core::Interface::IRoutineRunner {
    RW_COMPONENT("Qorv_Rillwright.Scripts.Logic.Players.Player")

    using ICommand = Commander::ICommand;
    using JoystickVirtual = Core::JoystickVirtual::JoystickVirtual;

    static constexpr float kTurnDegreesPerSecond = 360.0f;

    Player();
    // A copy (template instantiation) takes the designer records only.
    Player(const Player& other);
    ~Player() override;

    engine::Event<const ICommand&> CommandReceived;

    void Init(JoystickVirtual* joystick, ScoreManager* scoreManager, PlayerData* data);
    void InitStates();

    engine::EventToken AddCommandReceived(Handler handler) override;
    bool RemoveCommandReceived(engine::EventToken token) override;
    void Command(const ICommand& command) override;
    void HitLogicEvent();
    void RotateToTarget(const glm::vec3& direction) override;
    engine::RoutineHandle StartRoutine(engine::Routine routine) override;
    void OnStateChanged(States::IState* state);

    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

    // Read-only views for the level and its tests.
    States::IState* activeState() const { return _activeState; }
    States::StateMachine* stateMachine() const { return _stateMachine.get(); }
    template <class T>
    bool IsIn() const {
        return _stateMachine && _activeState != nullptr &&
               _stateMachine->activeState() == _activeState && _stateMachine->IsActive<T>();
    }
    States::IdleState* idleState() const { return idle_.get(); }
    States::MovementState* movementState() const { return movement_.get(); }
    States::WorkState* workState() const { return work_.get(); }
    const ReferenceComponents& components() const { return _components; }
    const PlayerProperties& playerProps() const { return _playerProps; }
    const FindTargetProperties& findTargetProps() const { return _findTargetProps; }
    const AudioProperties& audioProps() const { return _audioProps; }
    JoystickVirtual* joystick() const { return _joystick.get(); }
    PlayerData* data() const { return _data.get(); }

private:
    void CheckDesignerData() const;
    void DropStates();

    ReferenceComponents _components;
    PlayerProperties _playerProps;
    FindTargetProperties _findTargetProps;
    AudioProperties _audioProps;
    engine::Ref<JoystickVirtual> _joystick;
    engine::Ref<PlayerData> _data;
    std::unique_ptr<States::StateMachine> _stateMachine;
    States::IState* _activeState = nullptr;
    std::unique_ptr<States::IdleState> idle_;
    std::unique_ptr<States::MovementState> movement_;
    std::unique_ptr<States::WorkState> work_;
    engine::EventToken stateChangedToken_ = 0;

public:
    RW_FIELDS(Player, _components, _playerProps, _findTargetProps, _audioProps)
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
