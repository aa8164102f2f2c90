#pragma once
// Ready-made value checks for RW_FIELD_CHECKED (engine/data/fields.h): each returns the refusal
// message, or nullptr when the value is allowed.
#include <glm/vec3.hpp>

namespace engine::fieldcheck {

// Finite and >= 0.
const char* NonNegative(const float& value);
// Finite and > 0.
const char* Positive(const float& value);
// Finite and within 0..1.
const char* UnitInterval(const float& value);
// Every component finite and >= 0.
const char* NonNegativeVec3(const glm::vec3& value);

}  // namespace engine::fieldcheck
