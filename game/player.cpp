/*
 * Builds the worker's state machine and feeds it from the engine's callbacks. Init wires in the
 * outside objects, and the machine's StateChanged event then tells this component which state is
 * active, so frame and physics calls go through a cached raw pointer. Commands take a separate
 * path: they are raised on CommandReceived, to which listeners subscribe through
 * AddCommandReceived. Until Init has run, the frame and physics calls do nothing.
 */
#include "game/player.h"

#include <string>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "game/idle_state.h"
#include "game/instrument.h"
#include "game/movement_state.h"
#include "game/player_animator.h"
#include "game/work_state.h"

namespace Qorv_Rillwright::Scripts::Logic::Players {

using States::IdleState;
using States::MovementState;
using States::WorkState;

// Defined here rather than in the header because the unique_ptr members need the complete state
// types, which the header only forward-declares.
Player::Player() = default;

Player::Player(const Player& other)
    : Component(other),
      _components(other._components),
      _playerProps(other._playerProps),
      _findTargetProps(other._findTargetProps),
      _audioProps(other._audioProps) {}

Player::~Player() {
    DropStates();
}

void Player::Init(JoystickVirtual* joystick, ScoreManager* scoreManager, PlayerData* data) {
    _joystick = joystick;
    _data = data;
    CheckDesignerData();
    InitStates();
    if (Instruments::Instrument* instrument = _components.Instrument.get()) instrument->Init();
    Storage* storage = _components.Storage.get();
    if (storage != nullptr) storage->Init(scoreManager);
    if (PlayerData* blackboard = _data.get())
        blackboard->Init(joystick, storage, &transform());
    else
        engine::Log::Error("Player '" + gameObject().name() +
                           "': no PlayerData given; the level cannot find the worker");
    // Entered last, so idle starts with the tools, the stock and the blackboard already set up.
    _stateMachine->Enter<IdleState>();
}

void Player::CheckDesignerData() const {
    const std::string where = "Player '" + gameObject().name() + "': ";
    if (!_components.Rigidbody)
        engine::Log::Error(where + "no Rigidbody in _components; the worker does not move");
    if (!_components.Animator)
        engine::Log::Error(where + "no Animator in _components; the worker is not animated");
    if (!_components.Storage)
        engine::Log::Error(where + "no Storage in _components; the worker carries nothing");
    if (!_components.Instrument)
        engine::Log::Error(where + "no Instrument in _components; the worker shows no tools");
    if (_findTargetProps.LayerMask.Contains(gameObject().layer()))
        engine::Log::Warning(where + "the search mask holds the worker's own layer " +
                             std::to_string(gameObject().layer()) +
                             "; its collider takes one of the three search slots");
}

// The handler goes first and _activeState is cleared before the states are freed, so nothing is
// left pointing at a dead state. The machine is freed last because the states were built with a
// reference to it. Without a machine the rest still runs, so the destructor can call this on a
// worker that was never initialised.
void Player::DropStates() {
    if (_stateMachine) _stateMachine->StateChanged.Remove(stateChangedToken_);
    _activeState = nullptr;
    work_.reset();
    movement_.reset();
    idle_.reset();
    _stateMachine.reset();
}

void Player::InitStates() {
    DropStates();
    _stateMachine = std::make_unique<States::StateMachine>();
    // Subscribed before any state is entered, so the very first change already reaches
    // _activeState.
    stateChangedToken_ =
        _stateMachine->StateChanged.Add([this](States::IState* state) { OnStateChanged(state); });
    JoystickVirtual* joystick = _joystick.get();
    idle_ = std::make_unique<IdleState>(*_stateMachine, *this, joystick, _components,
                                        _findTargetProps, transform());
    movement_ = std::make_unique<MovementState>(*_stateMachine, *this, *this, joystick, _components,
                                                _playerProps, _audioProps);
    work_ = std::make_unique<WorkState>(*_stateMachine, *this, *this, *this, joystick, _components,
                                        _audioProps, transform());
    _stateMachine->AddState(idle_.get());
    _stateMachine->AddState(movement_.get());
    _stateMachine->AddState(work_.get());
}

engine::EventToken Player::AddCommandReceived(Handler handler) {
    return CommandReceived.Add(std::move(handler));
}

bool Player::RemoveCommandReceived(engine::EventToken token) {
    return CommandReceived.Remove(token);
}

void Player::Command(const ICommand& command) {
    if (CommandReceived.HasHandlers()) CommandReceived.Raise(command);
}

void Player::HitLogicEvent() {
    Command(Commander::InteractionCommand());
}

void Player::RotateToTarget(const glm::vec3& direction) {
    if (engine::math::SqrMagnitude(direction) < 1e-10f) return;
    engine::Rigidbody* body = _components.Rigidbody.get();
    if (body == nullptr) return;
    // Dropping y keeps the worker upright when the target lies higher or lower.
    const glm::quat target =
        engine::math::LookRotation(glm::vec3(direction.x, 0.0f, direction.z), engine::math::kUp);
    // With a fixed step of 0.02 s the limit is 360 x 0.02 = 7.2 degrees a call, so a 90 degree
    // turn needs 13 steps with one call each.
    const float maxDegrees = kTurnDegreesPerSecond * engine::Time::fixedDeltaTime();
    body->MoveRotation(engine::math::RotateTowards(transform().rotation(), target, maxDegrees));
}

engine::RoutineHandle Player::StartRoutine(engine::Routine routine) {
    return engine::StartRoutine(*this, std::move(routine));
}

void Player::OnStateChanged(States::IState* state) {
    _activeState = state;
}

void Player::OnFrame() {
    if (_activeState != nullptr) _activeState->Update();
}

void Player::OnPhysicsStep() {
    if (_activeState != nullptr) _activeState->PhysicsUpdate();
}

// Only the subscription ends here; the states and the machine stay allocated until DropStates runs
// in the destructor.
void Player::OnDestroyed() {
    if (_stateMachine) _stateMachine->StateChanged.Remove(stateChangedToken_);
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
