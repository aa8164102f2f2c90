#pragma once
// Keyboard keys, mouse buttons and gamepad controls shared by the action system and the
// legacy polling calls.
//
// Control names follow the action-asset path grammar ("<Keyboard>/escape", "<Keyboard>/w",
// "<Keyboard>/leftArrow", "<Keyboard>/1"); lookups are case-insensitive. "#(W)" in a path names
// a key by the character it types, which here is the key of that letter, digit or sign.
// The platform's back button (Android) arrives as Escape.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class KeyCode : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Escape, Space, Return, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash, Backslash, Semicolon, Quote, LeftBracket, RightBracket,
    BackQuote,
    Count
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

// The control name of a key ("escape", "w", "leftArrow", "1"); "" for None.
std::string_view KeyControlName(KeyCode key);
// The key of a control name, case-insensitive ("Escape", "W", "enter" and "return" both work).
std::optional<KeyCode> KeyFromControlName(std::string_view name);
// The key that types `c` ('w' and 'W' both give W, '1' gives Alpha1, ' ' gives Space).
std::optional<KeyCode> KeyFromCharacter(char c);

// Mouse buttons; the legacy calls take their index (0 left, 1 right, 2 middle).
enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 3;

// clang-format off
enum class GamepadButton : int {
    South, East, West, North,
    LeftShoulder, RightShoulder, Start, Select, LeftStickPress, RightStickPress,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
// clang-format on
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

enum class GamepadStick : int { Left, Right };
enum class GamepadTrigger : int { Left, Right };

}  // namespace engine
