#pragma once
// Plane geometry helpers. Angles are degrees. The 3-vector forms work on the ground plane (x, z).
//
// - Angle(d): the direction's angle from +x, atan2(y, x) (atan2(z, x) for 3-vectors).
// - Direction(start, target): the angle of start - target.
// - Cross(A, B, C, D): where line AB meets line CD (the point of CD at the parameter where it
//   crosses AB); the 3-vector form returns (x, 0, z). Parallel lines divide by zero and give
//   infinite or NaN coordinates.
// - IsPointsOnDifferentSides(p1, p2, p3, p4): whether p3 and p4 lie strictly on opposite sides
//   of line p1p2, tested against n = (-d.z, d.y, d.x) with d = p2 - p1.
// - AreLineSegmentsIntersectingDotProduct(p1, p2, p3, p4): whether segments p1p2 and p3p4
//   cross: each segment's ends lie on opposite sides of the other's line.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Qorv_Rillwright::Scripts::Core::Extension {

class ExtensionVector {
public:
    ExtensionVector() = delete;

    static float Angle(const glm::vec2& direction);
    static float Angle(const glm::vec3& direction);
    static float Direction(const glm::vec2& start, const glm::vec2& target);
    static glm::vec2 Cross(const glm::vec2& A, const glm::vec2& B, const glm::vec2& C,
                           const glm::vec2& D);
    static glm::vec3 Cross(const glm::vec3& A, const glm::vec3& B, const glm::vec3& C,
                           const glm::vec3& D);
    static bool IsPointsOnDifferentSides(const glm::vec3& p1, const glm::vec3& p2,
                                         const glm::vec3& p3, const glm::vec3& p4);
    static bool AreLineSegmentsIntersectingDotProduct(const glm::vec3& p1, const glm::vec3& p2,
                                                      const glm::vec3& p3, const glm::vec3& p4);
};

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
