#pragma once
// Rotation conventions of the engine: left-handed, y up, +z forward.
// Euler angles are degrees, applied Z first, then X, then Y: q = qY * qX * qZ.
// QuatToEulerDegrees returns each angle in [0, 360).
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

glm::quat EulerDegreesToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEulerDegrees(const glm::quat& rotation);

}  // namespace engine
