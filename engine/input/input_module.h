#pragma once
// The input module: device state, the queue of device events and the per-frame input phase.
//
// Events (from tests through Input::Inject..., later from a platform or autoplay driver) are
// queued and processed in the next frame's input phase, in the order they were queued. Each
// event changes the devices, then every enabled action re-reads its controls and raises its
// callbacks (engine/input/input_action.h), so a press and a release queued between two frames
// both happen, in order, in that frame's input phase. Events queued while the phase runs (by a
// callback) wait for the next frame.
//
// At the start of each input phase, before the queued events: per-frame movement (mouse and
// touch deltas, scroll) returns to zero, touches that ended last frame leave the touch list, and
// the actions see those changes like any other.
//
// Legacy view: besides the mouse device itself, a "legacy mouse" serves Input::GetMouseButton,
// mousePosition and the "Mouse X"/"Mouse Y" axes. While simulateMouseWithTouches is on (the
// default), the primary touch drives it too (press = button 0, its position and movement), as a
// phone's touches do; the action system's <Mouse> controls never see touches.
//
// Pointer transitions: every mouse button and touch down/up of the frame is recorded with its
// pointer id and position for the UI event system: touches use their finger id, the mouse
// buttons -1 (left), -2 (right), -3 (middle).
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/module.h"
#include "engine/base/world.h"
#include "engine/input/control_path.h"
#include "engine/input/devices.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        Key,             // code: KeyCode, down
        MouseMove,       // value: new position
        MouseButton,     // code: MouseButton, down
        MouseScroll,     // value: scroll delta
        TouchDown,       // code: finger id, value: position
        TouchMove,       // code: finger id, value: position
        TouchUp,         // code: finger id, value: position
        TouchCancel,     // code: finger id
        GamepadButton,   // code: GamepadButton, down
        GamepadStick,    // code: GamepadStick, value
        GamepadTrigger,  // code: GamepadTrigger, value.x
    };
    Kind kind = Kind::Key;
    int code = 0;
    bool down = false;
    glm::vec2 value{0.0f};
};

inline constexpr int kMousePointerId = -1;

struct PointerTransition {
    enum class Kind { Down, Up, Cancel };
    Kind kind = Kind::Down;
    // Finger id for touches; -1, -2, -3 for the left, right and middle mouse buttons.
    int pointerId = kMousePointerId;
    glm::vec2 position{0.0f};
};

class InputModule final : public EngineModule {
public:
    void OnInput() override;

    void Queue(const InputEvent& event) { queue_.push_back(event); }

    const Keyboard& keyboard() const { return keyboard_; }
    const Mouse& mouse() const { return mouse_; }
    const Touchscreen& touchscreen() const { return touchscreen_; }
    const Gamepad& gamepad() const { return gamepad_; }

    // The legacy mouse (see above).
    const ButtonControl& legacyMouseButton(int button) const;
    glm::vec2 legacyMousePosition() const { return legacy_position_; }
    glm::vec2 legacyMouseDelta() const { return legacy_delta_; }
    bool simulateMouseWithTouches() const { return simulate_mouse_with_touches_; }
    void SetSimulateMouseWithTouches(bool on) { simulate_mouse_with_touches_ = on; }

    // This frame's mouse button and touch transitions, in processing order.
    const std::vector<PointerTransition>& pointerTransitions() const { return transitions_; }
    // Where the pointer is: the primary touch's position when a touch was the last pointer
    // used, otherwise the mouse position.
    glm::vec2 pointerPosition() const;

    glm::vec2 Read(const ControlRef& control) const {
        return ReadControl(control, keyboard_, mouse_, touchscreen_, gamepad_);
    }

private:
    void BeginFrame();
    void Apply(const InputEvent& event);
    void ApplyTouch(const InputEvent& event);

    std::vector<InputEvent> queue_;
    std::vector<InputEvent> applying_;  // the batch OnInput works through (its storage kept)
    int64_t frame_ = 0;
    Keyboard keyboard_;
    Mouse mouse_;
    Touchscreen touchscreen_;
    Gamepad gamepad_;
    std::array<ButtonControl, kMouseButtonCount> legacy_buttons_{};
    glm::vec2 legacy_position_{0.0f};
    glm::vec2 legacy_delta_{0.0f};
    bool simulate_mouse_with_touches_ = true;
    bool last_pointer_touch_ = false;
    std::vector<PointerTransition> transitions_;
};

// Installs the input module once (idempotent). It belongs first in the module order: its
// OnInput is the frame's input phase.
void InstallInputModule(World& world);

}  // namespace engine
