#pragma once
// The worker runs, inside the play area, with a looping step sound.
//
// - Constructor: reads the play-area radius once from the LocationController on the object
//   tagged "Location" and subscribes to the worker's commands. A level without that object (or
//   without the controller on it) is one error line; the worker then runs unbounded.
// - Enter: plays ClipMove looped and keeps the source. Exit: stops it.
// - PhysicsUpdate, each physics step: with a stick direction d of length m > 0 the worker turns
//   towards d; with m >= 0.1 it moves by Speed x fixed step along d, d first lengthened to 0.8
//   when shorter, to a point no farther than the radius from the world origin (measured in
//   three dimensions), as a kinematic move. Then the run animation's "Speed" is set to the
//   length of d as used (0.8 for a stick between 0.1 and 0.8) and a length below 0.1 switches
//   to idle.
// - OnCommandReceived: a BuildingConstructionCommand switches to work, whichever state is
//   active (this handler runs before the work state's).
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/base/handle.h"
#include "game/commands.h"
#include "game/i_actor.h"
#include "game/i_state.h"
#include "game/player_properties.h"
#include "game/state_machine.h"
#include "game/stick.h"

namespace Qorv_Rillwright::Scripts::Logic::Players::States {

class MovementState : public IState {
public:
    static constexpr char kLocationTag[] = "Location";
    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

    MovementState(StateMachine& stateMachine, IActor& actor, Commander::ICommander& commander,
                  Core::JoystickVirtual::JoystickVirtual* joystick, ReferenceComponents components,
                  PlayerProperties props, AudioProperties audioProps);
    ~MovementState() override;
    MovementState(const MovementState&) = delete;
    MovementState& operator=(const MovementState&) = delete;

    void Enter() override;
    void Update() override {}
    void PhysicsUpdate() override;
    void Exit() override;

    // Sets the run speed and switches to idle below the dead zone.
    void CheckMovement(float magnitude);
    void OnCommandReceived(const Commander::ICommand& command);

    float radius() const { return _radius; }

private:
    static float ReadRadius();

    StateMachine& _stateMachine;
    IActor& _actor;
    Commander::ICommander& _commander;
    JoystickRef _joystick;
    ReferenceComponents _components;
    PlayerProperties _props;
    AudioProperties _audioProps;
    engine::Ref<engine::AudioSource> _movementSound;
    float _radius;
    engine::EventToken commandToken_;
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players::States
