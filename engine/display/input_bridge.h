#pragma once
// Window events into the engine's input layer (engine/input/input.h), queued for the next
// frame's input phase like every other input.
//
// - The left mouse button is a finger, as on a phone: press, drag (motion while held) and
//   release arrive as touch down, move and up of finger kMouseFinger, so the joystick, the UI
//   event system and everything that reads touches work with the mouse. Other buttons and
//   motion without a press are not passed on.
// - A real touch is a finger of its own (ids from kMouseFinger + 1, the lowest free one),
//   with SDL's normalised touch position scaled to the window. Mouse events SDL makes up from
//   touches, and touches it makes up from the mouse, are ignored so nothing counts twice.
// - Keys go by their physical position (scancode) to the engine's key codes; Escape is the
//   back key. Repeats of a held key are ignored.
// - Positions are window pixels (top-left origin, y down) mapped to the engine's screen
//   pixels (bottom-left origin, y up) through a PointerMapping.
// - Closing the window answers Quit; losing or regaining focus answers FocusLost (after every
//   finger and key still held has been let go) or FocusGained.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/key_code.h"

union SDL_Event;

namespace engine {

inline constexpr int kMouseFinger = 0;

struct PointerMapping {
    int window_width = 1;
    int window_height = 1;
    int screen_width = 1;
    int screen_height = 1;
    glm::vec2 ToScreen(float window_x, float window_y) const;
};

// The engine key of an SDL scancode, or none for keys the engine does not know.
std::optional<KeyCode> KeyFromScancode(int scancode);

class InputBridge {
public:
    enum class Outcome { None, Quit, FocusLost, FocusGained };

    Outcome Handle(const SDL_Event& event, const PointerMapping& mapping);
    // Lets go of every finger (canceled) and key still held.
    void ReleaseAll();

private:
    struct Finger {
        int64_t sdl_id;
        int finger;
    };
    int FreeFinger() const;

    bool mouse_down_ = false;
    std::vector<Finger> fingers_;
    std::vector<KeyCode> held_keys_;
};

}  // namespace engine
