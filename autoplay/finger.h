#pragma once
// A player's finger on the floating joystick, through the input layer only: it goes down at a
// fixed point of the screen, and from the next frame on it is dragged so that the stick points
// along a direction on the ground (screen x is ground x, screen y is ground z, as the camera
// looks). Lifting it lets the worker stop.
//
// Each press lands on the other of two points a little apart, never where the finger last
// left the screen: a level's fresh input map hears the touch position only when it changes, and
// a real finger never lands twice on the same pixel.
#include <glm/vec2.hpp>

namespace rillwright::autoplay {

class Finger {
public:
    static constexpr glm::vec2 kTouchAt{400.0f, 300.0f};
    static constexpr glm::vec2 kOtherTouchAt{440.0f, 300.0f};
    static constexpr float kReach = 100.0f;  // the joystick's limit in pixels

    // Puts the finger down (first call) or drags it along `groundDirection` (x, z).
    void Steer(glm::vec2 groundDirection);
    void Lift();
    bool isDown() const { return down_; }

private:
    bool down_ = false;
    glm::vec2 pressed_at_ = kOtherTouchAt;
};

}  // namespace rillwright::autoplay
