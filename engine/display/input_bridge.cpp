/*
 * Translates SDL events into touches and keys of the engine's input layer, one event per Handle
 * call, and tells the caller of quit and focus changes. The bridge remembers what it has reported
 * as pressed: the mouse button, the touches with their engine finger ids, and the keys. An event
 * that does not fit that record, such as a second press or a release without a press, is dropped,
 * so each reported press is ended once. ReleaseAll ends whatever is still recorded, and runs by
 * itself when focus is lost. Pointer positions pass through PointerMapping before they are
 * injected.
 */
#include "engine/display/input_bridge.h"

#include <algorithm>

#include <SDL.h>

#include "engine/input/input.h"

namespace engine {

glm::vec2 PointerMapping::ToScreen(float window_x, float window_y) const {
    // A window side of 0 counts as 1 here, which avoids a division by zero.
    const float sx =
        static_cast<float>(screen_width) / static_cast<float>(std::max(window_width, 1));
    const float sy =
        static_cast<float>(screen_height) / static_cast<float>(std::max(window_height, 1));
    // The flip happens in window units, before scaling. With an 800x600 window and a 1600x1200
    // screen, (400, 150) becomes (800, (600 - 150) * 2) = (800, 900).
    return {window_x * sx, (static_cast<float>(window_height) - window_y) * sy};
}

std::optional<KeyCode> KeyFromScancode(int scancode) {
    // The three range mappings add an offset to the first key, so KeyCode must keep A to Z, Alpha1
    // to Alpha9 and F1 to F12 consecutive and in this order, as SDL does.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) +
                                    (scancode - SDL_SCANCODE_1));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (scancode - SDL_SCANCODE_F1));
    switch (scancode) {
        // SDL places 0 after 9, so it cannot join the range that starts at 1.
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_INSERT: return KeyCode::Insert;
        case SDL_SCANCODE_HOME: return KeyCode::Home;
        case SDL_SCANCODE_END: return KeyCode::End;
        case SDL_SCANCODE_PAGEUP: return KeyCode::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return KeyCode::PageDown;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        case SDL_SCANCODE_MINUS: return KeyCode::Minus;
        case SDL_SCANCODE_EQUALS: return KeyCode::Equals;
        case SDL_SCANCODE_COMMA: return KeyCode::Comma;
        case SDL_SCANCODE_PERIOD: return KeyCode::Period;
        case SDL_SCANCODE_SLASH: return KeyCode::Slash;
        case SDL_SCANCODE_BACKSLASH: return KeyCode::Backslash;
        case SDL_SCANCODE_SEMICOLON: return KeyCode::Semicolon;
        case SDL_SCANCODE_APOSTROPHE: return KeyCode::Quote;
        case SDL_SCANCODE_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDL_SCANCODE_GRAVE: return KeyCode::BackQuote;
        default: return std::nullopt;
    }
}

int InputBridge::FreeFinger() const {
    // Ends after at most fingers_.size() + 1 tries, since each held touch occupies one id. With
    // ids 1 and 3 in use the answer is 2.
    for (int id = kMouseFinger + 1;; ++id) {
        const bool used = std::any_of(fingers_.begin(), fingers_.end(),
                                      [id](const Finger& f) { return f.finger == id; });
        if (!used) return id;
    }
}

InputBridge::Outcome InputBridge::Handle(const SDL_Event& event, const PointerMapping& mapping) {
    switch (event.type) {
        case SDL_QUIT: return Outcome::Quit;
        case SDL_WINDOWEVENT:
            // SDL can send both this and SDL_QUIT when the last window closes, so a caller may
            // receive Quit more than once.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return Outcome::Quit;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Releases that happen while another window has the focus may not arrive here, and
                // without this a key or finger would stay held.
                ReleaseAll();
                return Outcome::FocusLost;
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) return Outcome::FocusGained;
            return Outcome::None;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return Outcome::None;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // Drops a repeated press, and also the real release that follows a ReleaseAll, whose
            // cancel has already ended the touch.
            if (down == mouse_down_) return Outcome::None;
            mouse_down_ = down;
            const glm::vec2 at = mapping.ToScreen(static_cast<float>(event.button.x),
                                                  static_cast<float>(event.button.y));
            if (down) {
                Input::InjectTouchDown(at, kMouseFinger);
            } else {
                Input::InjectTouchUp(at, kMouseFinger);
            }
            return Outcome::None;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) return Outcome::None;
            Input::InjectTouchMove(mapping.ToScreen(static_cast<float>(event.motion.x),
                                                    static_cast<float>(event.motion.y)),
                                   kMouseFinger);
            return Outcome::None;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return Outcome::None;
            // SDL gives touches as fractions of the window, so they become window pixels first:
            // 0.5 across an 800 pixel window is 400, which ToScreen then treats like a mouse
            // position.
            const glm::vec2 at =
                mapping.ToScreen(event.tfinger.x * static_cast<float>(mapping.window_width),
                                 event.tfinger.y * static_cast<float>(mapping.window_height));
            auto known = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) {
                return f.sdl_id == event.tfinger.fingerId;
            });
            if (event.type == SDL_FINGERDOWN) {
                // A touch that is already down keeps its engine finger; a second entry would leave
                // one of them without a release.
                if (known != fingers_.end()) return Outcome::None;
                const int finger = FreeFinger();
                // This may move the vector's storage, so `known` must not be used after it.
                fingers_.push_back({event.tfinger.fingerId, finger});
                Input::InjectTouchDown(at, finger);
            } else if (known != fingers_.end()) {
                if (event.type == SDL_FINGERMOTION) {
                    Input::InjectTouchMove(at, known->finger);
                } else {
                    // The id is read before the entry is erased; erasing makes it free for the
                    // next touch.
                    Input::InjectTouchUp(at, known->finger);
                    fingers_.erase(known);
                }
            }
            return Outcome::None;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return Outcome::None;
            const std::optional<KeyCode> key = KeyFromScancode(event.key.keysym.scancode);
            if (!key) return Outcome::None;
            // The record holds engine keys rather than scancodes, so a press is compared with
            // others by the KeyCode it maps to.
            auto held = std::find(held_keys_.begin(), held_keys_.end(), *key);
            if (event.type == SDL_KEYDOWN) {
                if (held != held_keys_.end()) return Outcome::None;
                held_keys_.push_back(*key);
                Input::InjectKeyDown(*key);
            } else if (held != held_keys_.end()) {
                // A key up without a recorded press is ignored, for example when ReleaseAll has
                // already let the key go.
                held_keys_.erase(held);
                Input::InjectKeyUp(*key);
            }
            return Outcome::None;
        }
        default: return Outcome::None;
    }
}

void InputBridge::ReleaseAll() {
    // Pointers are cancelled rather than lifted, so the input layer can tell this from a release
    // by the player; keys have only the ordinary key up. Emptying the records makes a second call
    // do nothing.
    if (mouse_down_) Input::InjectTouchCancel(kMouseFinger);
    mouse_down_ = false;
    for (const Finger& f : fingers_)
        Input::InjectTouchCancel(f.finger);
    fingers_.clear();
    for (KeyCode key : held_keys_)
        Input::InjectKeyUp(key);
    held_keys_.clear();
}

}  // namespace engine
