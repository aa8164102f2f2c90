/*
 * Angles and straight-line tests built on atan2 and dot products, with no stored state. The
 * 3-vector Cross drops y and reuses the 2-vector solver, and the segment test runs the side test
 * twice with the pairs swapped.
 */
#include "game/extension_vector.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace Qorv_Rillwright::Scripts::Core::Extension {

namespace {
constexpr float kRadToDeg = 57.29578f;
}

float ExtensionVector::Angle(const glm::vec2& direction) {
    return std::atan2(direction.y, direction.x) * kRadToDeg;
}

float ExtensionVector::Angle(const glm::vec3& direction) {
    return std::atan2(direction.z, direction.x) * kRadToDeg;
}

float ExtensionVector::Direction(const glm::vec2& start, const glm::vec2& target) {
    return std::atan2(start.y - target.y, start.x - target.x) * kRadToDeg;
}

glm::vec2 ExtensionVector::Cross(const glm::vec2& A, const glm::vec2& B, const glm::vec2& C,
                                 const glm::vec2& D) {
    float k;
    if (B.y - A.y != 0.0f) {
        // q makes (x - A.x) + (y - A.y) * q zero on line AB, so k is C's value divided by C's
        // value minus D's. A(0,0), B(2,2), C(0,2), D(2,0) give q = -1, k = -2 / -4 = 0.5 and the
        // point (1, 1).
        const float q = (B.x - A.x) / (A.y - B.y);
        k = ((C.x - A.x) + (C.y - A.y) * q) / ((C.x - D.x) + (C.y - D.y) * q);
    } else {
        // AB is horizontal here, so q would divide by zero; heights alone fix k.
        k = (C.y - A.y) / (C.y - D.y);
    }
    return {C.x + (D.x - C.x) * k, C.y + (D.y - C.y) * k};
}

glm::vec3 ExtensionVector::Cross(const glm::vec3& A, const glm::vec3& B, const glm::vec3& C,
                                 const glm::vec3& D) {
    const glm::vec2 p =
        Cross(glm::vec2(A.x, A.z), glm::vec2(B.x, B.z), glm::vec2(C.x, C.z), glm::vec2(D.x, D.z));
    return {p.x, 0.0f, p.y};
}

bool ExtensionVector::IsPointsOnDifferentSides(const glm::vec3& p1, const glm::vec3& p2,
                                               const glm::vec3& p3, const glm::vec3& p4) {
    const glm::vec3 d = p2 - p1;
    const glm::vec3 n(-d.z, d.y, d.x);
    return glm::dot(n, p3 - p1) * glm::dot(n, p4 - p1) < 0.0f;
}

bool ExtensionVector::AreLineSegmentsIntersectingDotProduct(const glm::vec3& p1,
                                                            const glm::vec3& p2,
                                                            const glm::vec3& p3,
                                                            const glm::vec3& p4) {
    // Because the side test is strict, segments that merely touch at an end do not count as
    // crossing.
    return IsPointsOnDifferentSides(p1, p2, p3, p4) && IsPointsOnDifferentSides(p3, p4, p1, p2);
}

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
