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
// Queries see colliders that are enabled and on active objects, at their current transforms:
// a collider's transform (or an ancestor's) and its shape setters mark it changed, every query
// first refreshes just the changed ones, then tests only the colliders in the grid cells it
// covers. A ray walks its cells outwards from its origin and stops once nothing farther can be
// nearer than its best hit. Queries allocate nothing once their buffers have grown.
#include <cstdint>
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
    size_t bodyCount() const { return bodies_.size() - body_holes_; }
    // Contacts standing now (ended ones are forgotten at the next step).
    size_t contactCount() const;
    // Shapes the last overlap query tested after the grid's pruning.
    size_t lastQueryCandidates() const { return last_query_candidates_; }

    // --- registry (Collider and Rigidbody call these) ---------------------------------------
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // The collider's transform, shape or trigger flag changed: refresh it before the next use.
    void MarkChanged(Collider& collider);

    // --- frame hooks ------------------------------------------------------------------------
    void OnPhysicsSimulate() override;
    void OnPhysicsContacts() override;
    void OnComponentDestroyed(Component& component) override;

private:
    struct Entry {
        Collider* collider = nullptr;  // none in a free slot
        uint64_t order = 0;
        uint64_t registration = 0;           // unique per registration; 0 in a free slot
        std::optional<shapes::Shape> shape;  // none while degenerate
        Aabb bounds;
        bool changed = false;     // waiting in changed_
        bool started = false;     // the collider was seen started
        int trigger_index = -1;   // position in triggers_ while listed as a trigger
        uint64_t body_links = 0;  // links_ when `body` was found (0: not yet)
        Rigidbody* body = nullptr;
    };
    using ContactKey = std::pair<uint64_t, uint64_t>;  // creation orders, lower first
    // One side of a contact: the collider's slot and the registration it had then, so a side
    // that was disabled (even if enabled again since) no longer matches.
    struct Side {
        int slot = -1;
        uint64_t registration = 0;
    };
    struct Contact {
        ContactKey key;
        Side first;
        Side second;
    };
    enum class Phase { Enter, Stay, Exit };
    struct ContactEvent {
        Phase phase;
        Contact contact;
    };
    struct BodyEntry {
        uint64_t order;
        Rigidbody* body;  // none in a hole
    };

    void Sync();
    void Refresh(int slot);
    void ListTrigger(int slot, bool listed);
    Rigidbody* BodyOf(int slot);
    static bool Started(Entry& e);
    bool IsCurrent(const Side& side) const;
    void FindContacts();
    void DiffContacts();
    void DeliverSide(const ContactEvent& event, const Side& self, const Side& other);
    // Appends the slots of the registered colliders the query sees to `hits_`, sorted by
    // creation order.
    void CollectOverlaps(const glm::vec3& center, float radius, LayerMask mask,
                         QueryTriggers triggers);
    void CompactBodies();

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    SpatialGrid grid_;
    std::vector<Entry> entries_;
    std::vector<int> free_slots_;
    std::vector<int> changed_;
    std::vector<int> triggers_;
    size_t collider_count_ = 0;
    uint64_t next_registration_ = 0;
    std::vector<BodyEntry> bodies_;  // creation order, with holes
    size_t body_holes_ = 0;
    std::vector<Contact> contacts_;  // by key
    std::vector<Contact> found_;
    std::vector<ContactEvent> events_;
    // Destroyed components stay in the world's graveyard until the frame ends, so a pointer
    // taken at delivery stays readable through the step; each is checked alive before its call.
    std::vector<Component*> recipients_;
    // The components of each collider's object that take contact calls, in component order,
    // kept while no object gains or loses a component, so a delivery reads only those. An
    // object with more than kMax of them is walked at each delivery instead.
    struct Receivers {
        static constexpr uint32_t kMax = 4;
        uint64_t stamp = 0;  // Object::componentsStamp() when found; 0: not yet
        uint32_t count = 0;  // kMax + 1: too many to keep
        Component* list[kMax] = {};
    };
    std::vector<Receivers> receivers_;  // by collider slot
    const Receivers& ReceiversOf(int slot);
    void PrefetchReceivers(const Contact& contact, bool objects) const;
    // What decides each collider's attached body (parents, bodies made and destroyed, enabled
    // switches), summed into one figure that grows whenever any of it changes; found bodies are
    // kept while it stands.
    uint64_t LinksNow() const;
    uint64_t links_ = 0;
    uint64_t bodies_destroyed_ = 0;
    std::vector<int> candidates_;
    std::vector<std::pair<uint64_t, Collider*>> hits_;
    size_t last_query_candidates_ = 0;
};

}  // namespace engine
