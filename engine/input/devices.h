#pragma once
// Input device state, owned by the input module (engine/input/input_module.h) and changed only
// by the events it processes in the frame's input phase. Read them through `current()` or the
// module; code outside the input area never writes them.
//
// "This frame" means the input phase of the frame being run (or, between frames, of the frame
// just run): a transition processed in frame N's input phase reads as "this frame" until frame
// N+1's input phase. A press and a release processed in the same phase are both reported.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/key_code.h"

namespace engine {

// A two-state control with the frames of its last transitions.
struct ButtonControl {
    bool pressed = false;
    int64_t down_frame = -1;
    int64_t up_frame = -1;

    bool WentDownIn(int64_t frame) const { return down_frame == frame; }
    bool WentUpIn(int64_t frame) const { return up_frame == frame; }
    // Records a change of the held state in `frame`; returns false when nothing changed.
    bool Set(bool down, int64_t frame);
};

class Keyboard {
public:
    bool IsPressed(KeyCode key) const;
    bool WasPressedThisFrame(KeyCode key) const;
    bool WasReleasedThisFrame(KeyCode key) const;
    bool AnyKeyPressed() const;
    bool AnyKeyPressedThisFrame() const;
    const ButtonControl& key(KeyCode key) const;

    // The keyboard of the current world's input module; none without one.
    static const Keyboard* current();

private:
    friend class InputModule;
    std::array<ButtonControl, kKeyCount> keys_{};
    ButtonControl none_{};
};

class Mouse {
public:
    // Screen pixels, origin at the bottom-left corner, y up.
    glm::vec2 position() const { return position_; }
    // Movement and scroll accumulated over this frame's events; zero in a frame without any.
    glm::vec2 delta() const { return delta_; }
    glm::vec2 scroll() const { return scroll_; }
    const ButtonControl& button(MouseButton b) const { return buttons_[static_cast<int>(b)]; }

    static const Mouse* current();

private:
    friend class InputModule;
    glm::vec2 position_{0.0f};
    glm::vec2 delta_{0.0f};
    glm::vec2 scroll_{0.0f};
    std::array<ButtonControl, kMouseButtonCount> buttons_{};
};

enum class TouchPhase { None, Began, Moved, Stationary, Ended, Canceled };

// Touch slots ("<Touchscreen>/touch0" .. "touch9"): a finger going down takes the lowest free
// slot and keeps it until it lifts or is canceled; an eleventh finger has none. A slot's press is
// held while its finger is down; its position and delta keep their last values after the finger
// lifts (the delta, like every delta, returns to zero at the next input phase).
inline constexpr int kTouchSlotCount = 10;

struct TouchSlot {
    std::optional<int> finger;
    ButtonControl press{};
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
};

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 startPosition{0.0f};
    // Movement over this frame's events.
    glm::vec2 deltaPosition{0.0f};
    // Began, Moved or Stationary while the finger is down; Ended or Canceled in the frame it
    // lifted (a touch that began and ended in one frame reads Ended).
    TouchPhase phase = TouchPhase::None;
};

class Touchscreen {
public:
    // Touches that are down, or that ended this frame, in the order they began.
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* FindTouch(int finger_id) const;

    // The primary touch is the finger that went down while no other finger was down; it stays
    // primary until it lifts. Its position and delta keep their last values after it ends.
    bool primaryPressed() const { return primary_press_.pressed; }
    glm::vec2 primaryPosition() const { return primary_position_; }
    glm::vec2 primaryDelta() const { return primary_delta_; }
    // The finger id of the primary touch while it is down.
    std::optional<int> primaryFinger() const { return primary_finger_; }
    // Slot 0..kTouchSlotCount-1 (an index outside gives an empty slot).
    const TouchSlot& slot(int index) const;

    static const Touchscreen* current();

private:
    friend class InputModule;
    std::vector<Touch> touches_;
    std::optional<int> primary_finger_;
    ButtonControl primary_press_{};
    glm::vec2 primary_position_{0.0f};
    glm::vec2 primary_delta_{0.0f};
    std::array<TouchSlot, kTouchSlotCount> slots_{};
};

class Gamepad {
public:
    glm::vec2 stick(GamepadStick s) const { return sticks_[static_cast<int>(s)]; }
    float trigger(GamepadTrigger t) const { return triggers_[static_cast<int>(t)]; }
    const ButtonControl& button(GamepadButton b) const { return buttons_[static_cast<int>(b)]; }
    // The d-pad as a vector: right and up positive.
    glm::vec2 dpad() const;

    static const Gamepad* current();

private:
    friend class InputModule;
    std::array<glm::vec2, 2> sticks_{glm::vec2(0.0f), glm::vec2(0.0f)};
    std::array<float, 2> triggers_{0.0f, 0.0f};
    std::array<ButtonControl, kGamepadButtonCount> buttons_{};
};

// The frame count that "this frame" refers to (0 without a current world).
int64_t InputFrame();

}  // namespace engine
