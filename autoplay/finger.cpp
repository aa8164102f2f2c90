/*
 * Turns ground directions into touch events: a press first, then moves measured from the press
 * point.
 */
#include "autoplay/finger.h"

#include <glm/geometric.hpp>

#include "engine/input/input.h"

namespace rillwright::autoplay {

void Finger::Steer(glm::vec2 groundDirection) {
    if (!down_) {
        pressed_at_ = pressed_at_ == kTouchAt ? kOtherTouchAt : kTouchAt;
        engine::Input::InjectTouchDown(pressed_at_);
        down_ = true;
        return;
    }
    const float length = glm::length(groundDirection);
    // A zero direction stays zero instead of being divided by zero; (3, 4) drags by 60 and 80
    // pixels.
    const glm::vec2 unit = length > 0.0f ? groundDirection / length : glm::vec2(0.0f);
    engine::Input::InjectTouchMove(pressed_at_ + unit * kReach);
}

void Finger::Lift() {
    if (!down_) return;
    engine::Input::InjectTouchUp(pressed_at_);
    down_ = false;
}

}  // namespace rillwright::autoplay
