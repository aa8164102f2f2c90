#pragma once
// Device control paths of action bindings, e.g. "<Keyboard>/escape", "<Keyboard>/#(W)",
// "<Mouse>/leftButton", "<Touchscreen>/primaryTouch/position", "<Touchscreen>/touch3/delta",
// "<Pointer>/press", "<Keyboard>/shift", "<Gamepad>/leftStick", "<Gamepad>/leftStick/x",
// "<Gamepad>/dpad/up".
//
// Grammar: "<Layout>/control[/part]", layout and control names case-insensitive. Layouts:
// Keyboard, Mouse, Touchscreen, Pointer (every pointer: mouse and touchscreen), Gamepad.
// "/x" and "/y" pick one axis of a vector control; "/up", "/down", "/left", "/right" pick a
// half axis read as a button (0..1). A path resolves to one control, or several for "<Pointer>".
// Touchscreen controls: "position", "delta" and "press" of the primary touch (also written
// "primaryTouch/position" and so on) and of the touch slots "touch0" .. "touch9" (devices.h).
// Keyboard modifiers: "shift", "ctrl" and "alt" are pressed while either key of the pair is;
// "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt" name one key.
// A path outside this grammar resolves to nothing; the asset keeps it and warns once.
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Keyboard;
class Mouse;
class Touchscreen;
class Gamepad;

enum class DeviceKind { Keyboard, Mouse, Touchscreen, Gamepad };

enum class ControlKind {
    Key,  // index: KeyCode
    AnyKey,
    MousePosition,
    MouseDelta,
    MouseScroll,
    MouseButton,    // index: MouseButton
    TouchPosition,  // primary touch
    TouchDelta,
    TouchPress,
    SlotPosition,  // index: touch slot
    SlotDelta,
    SlotPress,
    Modifier,  // index: KeyModifier
    Stick,     // index: GamepadStick
    Dpad,
    Trigger,        // index: GamepadTrigger
    GamepadButton,  // index: GamepadButton
};

enum class ControlPart { Whole, X, Y, Up, Down, Left, Right };

// Either key of a pair.
enum class KeyModifier { Shift, Ctrl, Alt };

struct ControlRef {
    ControlKind kind = ControlKind::Key;
    int index = 0;
    ControlPart part = ControlPart::Whole;

    DeviceKind device() const;
    // A whole two-axis control (position, delta, scroll, stick, d-pad).
    bool IsVector() const;
    friend bool operator==(const ControlRef&, const ControlRef&) = default;
};

// The controls a path names; empty when the path is not understood.
std::vector<ControlRef> ResolveControlPath(std::string_view path);

// Device layout name, as written in paths ("Keyboard", "Mouse", ...).
std::string_view DeviceLayoutName(DeviceKind device);
// Layout name of a path's "<...>" part, for device filters; "" when there is none.
std::string_view PathLayout(std::string_view path);

// The control's current value: (x, y) for vector controls, (value, 0) for buttons and axes.
glm::vec2 ReadControl(const ControlRef& control, const Keyboard& keyboard, const Mouse& mouse,
                      const Touchscreen& touchscreen, const Gamepad& gamepad);
// Actuation: the length of a vector value, the absolute value of a scalar one.
float Magnitude(const ControlRef& control, const glm::vec2& value);

}  // namespace engine
