#pragma once
// How the worker's states read the joystick: a direction of length 0.1 or more counts as pushed
// (the dead zone), and a pushed stick moves the worker at no less than 0.8 of its speed.
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/base/handle.h"
#include "game/joystick_virtual.h"

namespace Qorv_Rillwright::Scripts::Logic::Players::States {

inline constexpr float kStickDeadZone = 0.1f;
inline constexpr float kSmallestMoveLength = 0.8f;

using JoystickRef = engine::Ref<Core::JoystickVirtual::JoystickVirtual>;

// The stick direction (x, 0, y); zero once the joystick has gone.
inline glm::vec3 StickDirection(const JoystickRef& joystick) {
    const Core::JoystickVirtual::JoystickVirtual* stick = joystick.get();
    return stick != nullptr ? stick->Direction() : glm::vec3(0.0f);
}

inline bool StickPushed(const JoystickRef& joystick) {
    return glm::length(StickDirection(joystick)) >= kStickDeadZone;
}

}  // namespace Qorv_Rillwright::Scripts::Logic::Players::States
