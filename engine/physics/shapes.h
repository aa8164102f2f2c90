#pragma once
// World-space collision shapes and the exact tests between them (the narrow phase).
//
// - Closed shapes: touching counts as overlapping (distance <= 0 between surfaces).
// - A capsule is the set of points within `radius` of the segment a-b (a == b is a sphere).
// - A box is oriented: centre, rotation and half extents along its own axes.
// - Rays report the first point where they enter a shape. A ray whose origin is inside a shape
//   does not hit that shape (so picking from inside a trigger volume sees what lies beyond).
#include <optional>
#include <variant>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/aabb.h"

namespace engine::shapes {

struct Sphere {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

struct Box {
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 half_extents{0.0f};
};

struct Capsule {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
};

using Shape = std::variant<Sphere, Box, Capsule>;

struct RayHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
};

Aabb BoundsOf(const Shape& shape);

// Squared distance from a point to the shape's solid (0 inside).
float DistanceSquared(const Shape& shape, const glm::vec3& point);

bool Overlaps(const Shape& a, const Shape& b);
inline bool OverlapsSphere(const Shape& shape, const glm::vec3& center, float radius) {
    return DistanceSquared(shape, center) <= radius * radius;
}

// `direction` must be unit length; hits farther than `max_distance` are ignored.
std::optional<RayHit> Raycast(const Shape& shape, const glm::vec3& origin,
                              const glm::vec3& direction, float max_distance);

// Closest points between segments p0-p1 and q0-q1; returns the squared distance.
float SegmentSegmentDistanceSquared(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0,
                                    const glm::vec3& q1);

}  // namespace engine::shapes
