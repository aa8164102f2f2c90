#include "engine/input/devices.h"

#include <algorithm>

#include "engine/base/world.h"
#include "engine/input/input.h"

namespace engine {

int64_t InputFrame() {
    return World::HasCurrent() ? Time::frameCount() : 0;
}

// Code 0 and codes outside the array yield `none_`, so callers get a valid reference for every
// KeyCode.
const ButtonControl& Keyboard::key(KeyCode k) const {
    const int i = static_cast<int>(k);
    return i > 0 && i < kKeyCount ? keys_[static_cast<size_t>(i)] : none_;
}

bool Keyboard::IsPressed(KeyCode k) const {
    return key(k).pressed;
}
bool Keyboard::WasPressedThisFrame(KeyCode k) const {
    return key(k).WentDownIn(InputFrame());
}
bool Keyboard::WasReleasedThisFrame(KeyCode k) const {
    return key(k).WentUpIn(InputFrame());
}

bool Keyboard::AnyKeyPressed() const {
    return std::any_of(keys_.begin(), keys_.end(),
                       [](const ButtonControl& b) { return b.pressed; });
}

// A key tapped within one input phase counts here, though `AnyKeyPressed` no longer sees it held.
bool Keyboard::AnyKeyPressedThisFrame() const {
    const int64_t frame = InputFrame();
    return std::any_of(keys_.begin(), keys_.end(),
                       [&](const ButtonControl& b) { return b.WentDownIn(frame); });
}

const Keyboard* Keyboard::current() {
    const InputModule* m = Input::Module();
    return m ? &m->keyboard() : nullptr;
}

const Mouse* Mouse::current() {
    const InputModule* m = Input::Module();
    return m ? &m->mouse() : nullptr;
}

const Touch* Touchscreen::FindTouch(int finger_id) const {
    for (const Touch& t : touches_)
        if (t.fingerId == finger_id) return &t;
    return nullptr;
}

const TouchSlot& Touchscreen::slot(int index) const {
    static const TouchSlot kEmpty{};
    if (index < 0 || index >= kTouchSlotCount) return kEmpty;
    return slots_[static_cast<size_t>(index)];
}

const Touchscreen* Touchscreen::current() {
    const InputModule* m = Input::Module();
    return m ? &m->touchscreen() : nullptr;
}

// Opposite directions cancel to 0, and right plus up gives (1, 1), which is not scaled to unit
// length.
glm::vec2 Gamepad::dpad() const {
    auto on = [&](GamepadButton b) { return button(b).pressed ? 1.0f : 0.0f; };
    return {on(GamepadButton::DpadRight) - on(GamepadButton::DpadLeft),
            on(GamepadButton::DpadUp) - on(GamepadButton::DpadDown)};
}

const Gamepad* Gamepad::current() {
    const InputModule* m = Input::Module();
    return m ? &m->gamepad() : nullptr;
}

}  // namespace engine
