#include "engine/input/input.h"

#include <set>
#include <stdexcept>
#include <string>

#include "engine/base/log.h"
#include "engine/base/world.h"

namespace engine {
namespace {

using Kind = InputEvent::Kind;

// What `code` means depends on `kind`: a key, a button, stick or trigger index, or a finger id,
// with 0 where there is nothing to select. A trigger's value travels in the x of `value`.
void Queue(Kind kind, int code, bool down, glm::vec2 value) {
    InputEvent e;
    e.kind = kind;
    e.code = code;
    e.down = down;
    e.value = value;
    Input::Inject(e);
}

// Null stands for a missing module as well as an index outside [0, kMouseButtonCount); the callers
// turn it into false.
const ButtonControl* LegacyButton(int button) {
    const InputModule* m = Input::Module();
    if (!m || button < 0 || button >= kMouseButtonCount) return nullptr;
    return &m->legacyMouseButton(button);
}

// Each direction counts once however many of its keys are held: A with the left arrow gives -1,
// and adding D gives 1 - 1 = 0.
float KeyAxis(const Keyboard& k, KeyCode negative, KeyCode negative_alt, KeyCode positive,
              KeyCode positive_alt) {
    const bool neg = k.IsPressed(negative) || k.IsPressed(negative_alt);
    const bool pos = k.IsPressed(positive) || k.IsPressed(positive_alt);
    return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}

}  // namespace

InputModule* Input::Module() {
    return World::HasCurrent() ? World::Current().FindModule<InputModule>() : nullptr;
}

void Input::Inject(const InputEvent& event) {
    if (InputModule* m = Module()) {
        m->Queue(event);
        return;
    }
    Log::Error("Input: no input module installed; injected event dropped");
}

void Input::InjectKeyDown(KeyCode key) {
    Queue(Kind::Key, static_cast<int>(key), true, {});
}
void Input::InjectKeyUp(KeyCode key) {
    Queue(Kind::Key, static_cast<int>(key), false, {});
}
void Input::InjectKeyTap(KeyCode key) {
    InjectKeyDown(key);
    InjectKeyUp(key);
}
void Input::InjectMouseMove(glm::vec2 position) {
    Queue(Kind::MouseMove, 0, false, position);
}
void Input::InjectMouseButton(MouseButton button, bool down) {
    Queue(Kind::MouseButton, static_cast<int>(button), down, {});
}
void Input::InjectMouseClick(glm::vec2 position) {
    InjectMouseMove(position);
    InjectMouseDown();
    InjectMouseUp();
}
void Input::InjectTouchDown(glm::vec2 position, int finger) {
    Queue(Kind::TouchDown, finger, true, position);
}
void Input::InjectTouchMove(glm::vec2 position, int finger) {
    Queue(Kind::TouchMove, finger, true, position);
}
void Input::InjectTouchUp(glm::vec2 position, int finger) {
    Queue(Kind::TouchUp, finger, false, position);
}
void Input::InjectTouchCancel(int finger) {
    Queue(Kind::TouchCancel, finger, false, {});
}
void Input::InjectTap(glm::vec2 position, int finger) {
    InjectTouchDown(position, finger);
    InjectTouchUp(position, finger);
}
void Input::InjectGamepadButton(GamepadButton button, bool down) {
    Queue(Kind::GamepadButton, static_cast<int>(button), down, {});
}
void Input::InjectGamepadStick(GamepadStick stick, glm::vec2 value) {
    Queue(Kind::GamepadStick, static_cast<int>(stick), false, value);
}
void Input::InjectGamepadTrigger(GamepadTrigger trigger, float value) {
    Queue(Kind::GamepadTrigger, static_cast<int>(trigger), false, {value, 0.0f});
}

bool Input::GetKey(KeyCode key) {
    const Keyboard* k = Keyboard::current();
    return k && k->IsPressed(key);
}
bool Input::GetKeyDown(KeyCode key) {
    const Keyboard* k = Keyboard::current();
    return k && k->WasPressedThisFrame(key);
}
bool Input::GetKeyUp(KeyCode key) {
    const Keyboard* k = Keyboard::current();
    return k && k->WasReleasedThisFrame(key);
}
bool Input::anyKey() {
    const Keyboard* k = Keyboard::current();
    return k && k->AnyKeyPressed();
}
bool Input::anyKeyDown() {
    const Keyboard* k = Keyboard::current();
    return k && k->AnyKeyPressedThisFrame();
}

bool Input::GetMouseButton(int button) {
    const ButtonControl* b = LegacyButton(button);
    return b && b->pressed;
}
bool Input::GetMouseButtonDown(int button) {
    const ButtonControl* b = LegacyButton(button);
    return b && b->WentDownIn(InputFrame());
}
bool Input::GetMouseButtonUp(int button) {
    const ButtonControl* b = LegacyButton(button);
    return b && b->WentUpIn(InputFrame());
}

// Without a module the known names read 0 silently, while an unknown name is logged with or
// without one.
float Input::GetAxis(std::string_view name) {
    const InputModule* m = Module();
    if (name == "Mouse X") return m ? m->legacyMouseDelta().x * kMouseAxisSensitivity : 0.0f;
    if (name == "Mouse Y") return m ? m->legacyMouseDelta().y * kMouseAxisSensitivity : 0.0f;
    if (name == "Mouse ScrollWheel") return m ? m->mouse().scroll().y : 0.0f;
    if (name == "Horizontal")
        return m ? KeyAxis(m->keyboard(), KeyCode::A, KeyCode::LeftArrow, KeyCode::D,
                           KeyCode::RightArrow)
                 : 0.0f;
    if (name == "Vertical")
        return m ? KeyAxis(m->keyboard(), KeyCode::S, KeyCode::DownArrow, KeyCode::W,
                           KeyCode::UpArrow)
                 : 0.0f;
    // The set lives as long as the program, so a name reported once stays quiet in later worlds
    // too.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second)
        Log::Error("Input: unknown axis \"" + std::string(name) + "\"");
    return 0.0f;
}

glm::vec3 Input::mousePosition() {
    const InputModule* m = Module();
    const glm::vec2 p = m ? m->legacyMousePosition() : glm::vec2(0.0f);
    return {p.x, p.y, 0.0f};
}

int Input::touchCount() {
    const InputModule* m = Module();
    return m ? static_cast<int>(m->touchscreen().touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    // Without a module `touchCount` is 0, so every index throws here and the dereference of
    // `Module()` below is not reached.
    if (index < 0 || index >= touchCount())
        throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) +
                                " outside the " + std::to_string(touchCount()) + " touches");
    return Module()->touchscreen().touches()[static_cast<size_t>(index)];
}

// Reads true without a module, and the setter then does nothing, so a choice made before one
// exists is lost.
bool Input::simulateMouseWithTouches() {
    const InputModule* m = Module();
    return !m || m->simulateMouseWithTouches();
}

void Input::SetSimulateMouseWithTouches(bool on) {
    if (InputModule* m = Module()) m->SetSimulateMouseWithTouches(on);
}

}  // namespace engine
