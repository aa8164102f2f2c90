/*
 * Forwards static calls to the physics module of the current world, looked up afresh on each call,
 * so no state is held here. Queries and settings share one lookup that logs the failing operation
 * when there is no module, and the caller then returns an empty result or does nothing.
 * Installation also registers the colliders and bodies that are already active.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/base/world.h"

namespace engine {
namespace {

PhysicsModule* Required(const char* operation) {
    PhysicsModule* module = PhysicsModule::Current();
    if (!module)
        Log::Error(std::string("Physics.") + operation +
                   ": the physics module is not installed (InstallPhysicsModule)");
    return module;
}

}  // namespace

void InstallPhysicsModule(World& world) {
    if (world.FindModule<PhysicsModule>()) return;
    PhysicsModule& module = world.InstallModule(std::make_unique<PhysicsModule>());
    // These components became active before the module existed, so they are registered by hand
    // here; inactive ones are skipped.
    for (Collider* collider : world.FindAllOfType<Collider>())
        if (collider->isActiveAndEnabled()) module.AddCollider(*collider);
    for (Rigidbody* body : world.FindAllOfType<Rigidbody>())
        if (body->isActiveAndEnabled()) module.AddBody(*body);
}

// Skips the logging lookup, so callers can test for the module without writing an error.
PhysicsModule* Physics::Module() {
    return PhysicsModule::Current();
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius,
                                   std::span<Collider*> results, LayerMask mask,
                                   QueryTriggers triggers) {
    PhysicsModule* module = Required("OverlapSphereNonAlloc");
    if (!module) {
        // Clears the buffer here too, so pointers from an earlier query are not left behind when
        // there is no module to do it.
        std::fill(results.begin(), results.end(), nullptr);
        return 0;
    }
    return module->OverlapSphere(center, radius, results, mask, triggers);
}

int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, Collider** buffer,
                                   int capacity, LayerMask mask, QueryTriggers triggers) {
    // A null buffer with capacity 0 passes and becomes an empty span. A negative capacity must be
    // stopped before the cast to size_t, which would turn -1 into a huge length.
    if (capacity < 0 || (!buffer && capacity > 0)) {
        Log::Error("Physics.OverlapSphereNonAlloc: the result buffer is invalid (capacity " +
                   std::to_string(capacity) + ")");
        return 0;
    }
    return OverlapSphereNonAlloc(center, radius,
                                 std::span<Collider*>(buffer, static_cast<size_t>(capacity)), mask,
                                 triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                              QueryTriggers triggers) {
    PhysicsModule* module = Required("OverlapSphere");
    if (!module) return {};
    return module->OverlapSphere(center, radius, mask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float max_distance, LayerMask mask, QueryTriggers triggers) {
    // Reset before the module lookup, so a failed call can't leave the caller with an earlier hit.
    hit = RaycastHit{};
    PhysicsModule* module = Required("Raycast");
    if (!module) return false;
    return module->Raycast(origin, direction, hit, max_distance, mask, triggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float max_distance,
                      LayerMask mask, QueryTriggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, max_distance, mask, triggers);
}

glm::vec3 Physics::gravity() {
    PhysicsModule* module = Required("gravity");
    return module ? module->gravity() : glm::vec3(0.0f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    if (PhysicsModule* module = Required("SetGravity")) module->SetGravity(gravity);
}

void Physics::SetGridCellSize(float size) {
    if (PhysicsModule* module = Required("SetGridCellSize")) module->SetGridCellSize(size);
}

}  // namespace engine
