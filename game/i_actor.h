#pragma once
// Something that turns towards a direction on the ground (the worker).
#include <glm/vec3.hpp>

namespace Qorv_Rillwright::Scripts::Logic::Players {

class IActor {
public:
    virtual ~IActor() = default;
    virtual void RotateToTarget(const glm::vec3& direction) = 0;
};

}  // namespace Qorv_Rillwright::Scripts::Logic::Players
