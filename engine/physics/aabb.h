#pragma once
// Axis-aligned box in world space, as min and max corners. An Aabb whose min exceeds its max on
// any axis is empty (the default); it contains and intersects nothing. Touching faces count as
// intersecting (closed boxes).
#include <limits>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Aabb {
    glm::vec3 min{std::numeric_limits<float>::infinity()};
    glm::vec3 max{-std::numeric_limits<float>::infinity()};

    static Aabb FromCenterExtents(const glm::vec3& center, const glm::vec3& extents) {
        return {center - extents, center + extents};
    }

    bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return empty() ? glm::vec3(0.0f) : max - min; }
    glm::vec3 extents() const { return size() * 0.5f; }

    bool Contains(const glm::vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
    bool Intersects(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Encapsulate(const Aabb& o) {
        if (o.empty()) return;
        Encapsulate(o.min);
        Encapsulate(o.max);
    }
};

}  // namespace engine
