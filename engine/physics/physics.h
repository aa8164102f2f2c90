#pragma once
// Physics for game code: queries, settings and the module's install function.
//
// What the engine simulates (details in rigidbody.h, collider.h and physics_module.h):
// kinematic moves and simple gravity for rigid bodies, sphere/box/capsule colliders scaled by
// their transforms, sphere overlap queries, raycasts and trigger contacts (enter, stay, exit).
// There is no collision response: bodies pass through each other and through colliders.
//
// Every call acts on the current world's physics module; without one it writes an error line
// and finds nothing. Main thread only.
#include <limits>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class World;

// Installs the physics module once (a second call does nothing) and takes over the colliders
// and bodies that are already enabled and active. In the module order it belongs before the
// routine module, so contacts are delivered before the routines waiting for the physics step.
void InstallPhysicsModule(World& world);

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The current world's module; none when not installed.
    static PhysicsModule* Module();

    // Colliders (enabled, on active objects, on a layer in `mask`; triggers unless ignored)
    // whose shapes meet the sphere, in collider creation order. Writes at most results.size()
    // of them, sets the rest of the buffer to none and returns the number written.
    static int OverlapSphereNonAlloc(const glm::vec3& center, float radius,
                                     std::span<Collider*> results,
                                     LayerMask mask = LayerMask::Everything(),
                                     QueryTriggers triggers = QueryTriggers::Collide);
    // Same over a raw buffer of `capacity` slots; a null buffer with a positive capacity, or a
    // negative capacity, writes an error line and returns 0.
    static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** buffer,
                                     int capacity, LayerMask mask = LayerMask::Everything(),
                                     QueryTriggers triggers = QueryTriggers::Collide);
    // Every match, in the same order.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                LayerMask mask = LayerMask::Everything(),
                                                QueryTriggers triggers = QueryTriggers::Collide);

    // Nearest collider entered by the ray within max_distance; the ray does not hit colliders
    // that contain its origin. `hit` is reset to none when nothing is hit.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float max_distance = kInfinity, LayerMask mask = LayerMask::Everything(),
                        QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float max_distance = kInfinity, LayerMask mask = LayerMask::Everything(),
                        QueryTriggers triggers = QueryTriggers::Collide);

    // The project's layer names (see layer_mask.h).
    static void SetLayerNames(const std::vector<std::string>& names) {
        LayerMask::SetLayerNames(names);
    }

    // Gravity for non-kinematic bodies that use it; (0, -9.81, 0) by default.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);
    // Broad-phase grid cell edge in world units; 4 by default.
    static void SetGridCellSize(float size);
};

}  // namespace engine
