#include "autoplay/finger.h"

#include <glm/geometric.hpp>

#include "engine/input/input.h"

namespace rillwright::autoplay {

void Finger::Steer(glm::vec2 groundDirection) {
    if (!down_) {
        engine::Input::InjectTouchDown(kTouchAt);
        down_ = true;
        return;
    }
    const float length = glm::length(groundDirection);
    const glm::vec2 unit = length > 0.0f ? groundDirection / length : glm::vec2(0.0f);
    engine::Input::InjectTouchMove(kTouchAt + unit * kReach);
}

void Finger::Lift() {
    if (!down_) return;
    engine::Input::InjectTouchUp(kTouchAt);
    down_ = false;
}

}  // namespace rillwright::autoplay
