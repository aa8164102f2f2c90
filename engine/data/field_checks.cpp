/*
 * Tests floats by value and returns static message literals, so callers never free the result; NaN
 * and infinity get the same message as an out-of-range number.
 */
#include "engine/data/field_checks.h"

#include <cmath>

namespace engine::fieldcheck {

const char* NonNegative(const float& value) {
    // Positive infinity would pass the comparison alone; -0.0 is accepted.
    return std::isfinite(value) && value >= 0.0f ? nullptr : "must not be negative";
}

const char* Positive(const float& value) {
    return std::isfinite(value) && value > 0.0f ? nullptr : "must be above 0";
}

const char* UnitInterval(const float& value) {
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f ? nullptr
                                                                  : "must lie within 0..1";
}

const char* NonNegativeVec3(const glm::vec3& value) {
    // Stops at the first bad component: (1, -2, 3) is refused at i = 1.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(value[i]) || value[i] < 0.0f) return "must have no negative component";
    return nullptr;
}

}  // namespace engine::fieldcheck
