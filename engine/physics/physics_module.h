#pragma once
// The physics frame-loop module: tracks colliders and bodies, moves bodies in each physics
// step, answers queries and delivers trigger contacts. Game code uses the Physics facade
// (physics.h); colliders and bodies register themselves here.
//
// Per physics step (after every OnPhysicsStep call):
// - OnPhysicsSimulate: bodies step in creation order (rigidbody.h).
// - OnPhysicsContacts: contacts are computed from the poses after the moves, then delivered.
//
// Trigger contacts:
// - A contact is an unordered pair of colliders where at least one is a trigger, at least one
//   has an attached Rigidbody, the two do not share the same Rigidbody, and their world shapes
//   overlap (touching counts). Static trigger vs static collider: no contact.
// - Only colliders that have been through the start phase count, so a collider enabled in the
//   middle of a frame starts its contacts together with its object's new components.
// - Enter on the first step the pair overlaps (also when the overlap appears because a
//   collider was enabled, its object activated, it was scaled up from zero or became a
//   trigger); Stay on every later overlapping step, also when nothing moves (bodies never
//   sleep); Stay is not sent on the Enter step. Exit on the first step the pair no longer
//   qualifies while both colliders are still enabled and active (motion, scaling to zero,
//   clearing the trigger flag, removing the body).
// - Disabling a collider, deactivating its object or destroying it ends its contacts at once
//   and silently: no Exit, and calls still buffered for it in the running delivery are
//   dropped. Enabling it again gives a new Enter.
// - The calls of one step are buffered and delivered after the whole step has been computed,
//   ordered by pair (lower collider creation order first, then the other's). Each call goes to
//   the components of the first collider's object (other = the second collider), then to the
//   components of the second's (other = the first), in component order. Only components that
//   are started, enabled and on an active object get it; a component destroyed or disabled by
//   an earlier call is skipped, and once a collider of the pair is disabled or destroyed the
//   pair's remaining calls are dropped. Exceptions are logged and delivery goes on.
//
// Queries see colliders that are enabled and on active objects, at their current transforms
// (every query first refreshes the colliders whose transform or shape changed, one stamp
// compare each, then tests only the colliders in the grid cells it covers).
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/handle.h"
#include "engine/base/module.h"
#include "engine/physics/aabb.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/shapes.h"
#include "engine/physics/spatial_grid.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders. The default everywhere is Collide.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit, pointing out of the surface that was hit
    float distance = 0.0f;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class PhysicsModule final : public EngineModule {
public:
    // The current world's physics module; none when not installed.
    static PhysicsModule* Current();

    PhysicsModule() = default;
    ~PhysicsModule() override;
    PhysicsModule(const PhysicsModule&) = delete;
    PhysicsModule& operator=(const PhysicsModule&) = delete;

    // --- settings ---------------------------------------------------------------------------
    const glm::vec3& gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);
    float gridCellSize() const { return grid_.cellSize(); }
    // Positive and finite; a cell a little larger than the typical query or collider is best.
    void SetGridCellSize(float size);

    // --- queries ----------------------------------------------------------------------------
    // Colliders whose shapes meet the sphere, in creation order; the first results.size() are
    // written, the rest of the buffer is set to none. Returns the number written. A negative
    // or non-finite radius or centre writes one error line and finds nothing.
    int OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                      LayerMask mask, QueryTriggers triggers);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                         QueryTriggers triggers);
    // Nearest collider the ray enters within max_distance (ties: lower creation order). The
    // direction need not be unit length but must not be zero.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float max_distance, LayerMask mask, QueryTriggers triggers);

    // --- diagnostics ------------------------------------------------------------------------
    size_t colliderCount() const { return collider_count_; }
    size_t bodyCount() const { return bodies_.size(); }
    size_t contactCount() const { return contacts_.size(); }
    // Shapes the last overlap query tested after the grid's pruning.
    size_t lastQueryCandidates() const { return last_query_candidates_; }

    // --- registry (Collider and Rigidbody call these) ---------------------------------------
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    // --- frame hooks ------------------------------------------------------------------------
    void OnPhysicsSimulate() override;
    void OnPhysicsContacts() override;
    void OnComponentDestroyed(Component& component) override;

private:
    struct Entry {
        Collider* collider = nullptr;  // none in a free slot
        uint64_t order = 0;
        std::optional<uint64_t> stamp;
        uint64_t version = 0;
        std::optional<shapes::Shape> shape;  // none while degenerate
        Aabb bounds;
        uint64_t body_step = 0;
        Rigidbody* body = nullptr;
    };
    using ContactKey = std::pair<uint64_t, uint64_t>;  // creation orders, lower first
    struct Contact {
        Ref<Collider> first;
        Ref<Collider> second;
    };
    enum class Phase { Enter, Stay, Exit };
    struct ContactEvent {
        Phase phase;
        ContactKey key;
        Ref<Collider> first;
        Ref<Collider> second;
    };

    void Sync();
    void Refresh(int slot);
    Rigidbody* BodyOf(int slot);
    std::map<ContactKey, Contact> FindContacts();
    void Deliver(const std::vector<ContactEvent>& events);
    void DeliverSide(const ContactEvent& event, const Ref<Collider>& self,
                     const Ref<Collider>& other);
    bool StillCurrent(const ContactEvent& event) const;

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    SpatialGrid grid_;
    std::vector<Entry> entries_;
    std::vector<int> free_slots_;
    size_t collider_count_ = 0;
    std::vector<Rigidbody*> bodies_;  // creation order
    std::map<ContactKey, Contact> contacts_;
    uint64_t step_ = 0;
    std::vector<int> candidates_;
    size_t last_query_candidates_ = 0;
};

}  // namespace engine
