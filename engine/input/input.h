#pragma once
// The input facade over the current world's input module: event injection (tests, autoplay)
// and the legacy polling calls.
//
// Injected events are queued and take effect in the next frame's input phase, in order
// (engine/input/input_module.h). Without an input module the event is dropped with an error
// line.
//
// Legacy polling reads the state of "this frame" (devices.h):
// - GetKeyDown: the key went down in this frame's input phase; GetKeyUp: it went up;
//   GetKey: it is held. A press and a release in one frame give GetKeyDown and GetKeyUp true
//   and GetKey false.
// - GetMouseButton(i) / Down / Up: the same for the legacy mouse's button i (0 left, 1 right,
//   2 middle), which the primary touch also drives while simulateMouseWithTouches is on.
// - GetAxis: "Mouse X" / "Mouse Y" are this frame's legacy mouse movement in pixels times 0.1;
//   "Mouse ScrollWheel" is this frame's vertical scroll; "Horizontal" / "Vertical" are -1, 0 or
//   1 from A/D or the left/right arrows and S/W or the down/up arrows. There is no smoothing, so
//   GetAxisRaw gives the same values. An unknown axis name reads 0 with one error line per name.
// - mousePosition: the legacy mouse position (x, y, 0) in screen pixels, origin bottom-left.
// - touchCount / GetTouch(i): the touches down or ended this frame, in the order they began;
//   GetTouch with an index outside [0, touchCount) throws std::out_of_range.
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/input/devices.h"
#include "engine/input/input_module.h"
#include "engine/input/key_code.h"

namespace engine {

class Input {
public:
    // The current world's input module; none without a world or module.
    static InputModule* Module();

    // --- injection -----------------------------------------------------------------------
    static void Inject(const InputEvent& event);
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    // Down then up: both happen in the next input phase.
    static void InjectKeyTap(KeyCode key);
    // The platform back button (Android) arrives as an Escape tap.
    static void InjectBackButton() { InjectKeyTap(KeyCode::Escape); }
    static void InjectMouseMove(glm::vec2 position);
    static void InjectMouseButton(MouseButton button, bool down);
    static void InjectMouseDown(MouseButton button = MouseButton::Left) {
        InjectMouseButton(button, true);
    }
    static void InjectMouseUp(MouseButton button = MouseButton::Left) {
        InjectMouseButton(button, false);
    }
    // Move to `position`, then left button down and up.
    static void InjectMouseClick(glm::vec2 position);
    static void InjectTouchDown(glm::vec2 position, int finger = 0);
    static void InjectTouchMove(glm::vec2 position, int finger = 0);
    static void InjectTouchUp(glm::vec2 position, int finger = 0);
    static void InjectTouchCancel(int finger = 0);
    // Touch down and up at `position`.
    static void InjectTap(glm::vec2 position, int finger = 0);
    static void InjectGamepadButton(GamepadButton button, bool down);
    static void InjectGamepadStick(GamepadStick stick, glm::vec2 value);
    static void InjectGamepadTrigger(GamepadTrigger trigger, float value);

    // --- legacy polling ------------------------------------------------------------------
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
    static glm::vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);
};

// Axis units per pixel of legacy mouse movement for "Mouse X" and "Mouse Y".
inline constexpr float kMouseAxisSensitivity = 0.1f;

}  // namespace engine
