/*
 * Keeps a slot-indexed copy of each registered collider's world shape plus a list of bodies, and
 * answers sphere and ray queries from those copies. Changes only mark a slot; Sync() rebuilds the
 * marked ones, so it must run before shapes or the grid are read. The grid narrows a query to
 * candidates by bounds, then exact shape tests decide. Slots are reused, so a slot number alone
 * does not identify a collider over time. Candidate and hit buffers are members shared by the
 * queries, and each query overwrites them.
 */
#include "engine/physics/physics_module.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string Describe(const glm::vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

PhysicsModule* PhysicsModule::Current() {
    return World::HasCurrent() ? World::Current().FindModule<PhysicsModule>() : nullptr;
}

// Colliders and bodies can outlive the module, so their links back are cut here. With a stale
// module_, a later AddCollider or AddBody on another module would call into this destroyed one.
PhysicsModule::~PhysicsModule() {
    for (Entry& e : entries_) {
        if (!e.collider) continue;
        e.collider->transform().RemoveWatcher(*e.collider);
        e.collider->slot_ = -1;
        e.collider->module_ = nullptr;
    }
    for (BodyEntry& b : bodies_)
        if (b.body) b.body->module_ = nullptr;
}

void PhysicsModule::SetGravity(const glm::vec3& gravity) {
    if (!Finite(gravity)) {
        Log::Error("Physics: gravity " + Describe(gravity) + " is not finite; ignored");
        return;
    }
    gravity_ = gravity;
}

void PhysicsModule::SetGridCellSize(float size) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too; infinity needs the separate test.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        Log::Error("Physics: grid cell size " + std::to_string(size) +
                   " must be positive and finite; ignored");
        return;
    }
    grid_.SetCellSize(size);
}

// --- registry --------------------------------------------------------------------------------

void PhysicsModule::AddCollider(Collider& collider) {
    if (collider.module_ == this) return;
    // Leaving the former module first keeps a collider to one slot and one watcher entry.
    if (collider.module_) collider.module_->RemoveCollider(collider);
    int slot;
    if (!free_slots_.empty()) {
        slot = free_slots_.back();
        free_slots_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    entries_[slot] = Entry{};
    if (receivers_.size() < entries_.size()) receivers_.resize(entries_.size());
    // The kept receiver list belongs to the slot's former collider. ReceiversOf checks only the
    // components stamp, so without this reset it could hand out that collider's receivers.
    receivers_[slot] = Receivers{};
    entries_[slot].collider = &collider;
    entries_[slot].order = collider.order_;
    // A new number for each registration lets IsCurrent reject contacts from an earlier use of the
    // slot: a side holding slot 3 with registration 7 stops matching once slot 3 is taken again
    // with registration 9.
    entries_[slot].registration = ++next_registration_;
    collider.slot_ = slot;
    collider.module_ = this;
    collider.transform().AddWatcher(collider);
    ++collider_count_;
    // Filed at the next use, so a collider activated and then placed (a pooled object taken)
    // is filed once, where it ends up.
    MarkChanged(collider);
}

// Silent end: the collider's contacts go without an exit, because their sides no longer match
// its registration; the next step forgets them.
void PhysicsModule::RemoveCollider(Collider& collider) {
    if (collider.module_ != this) return;
    const int slot = collider.slot_;
    grid_.Remove(slot);
    // Must come before the entry is reset, because ListTrigger finds the slot's place in triggers_
    // through the entry's trigger_index.
    ListTrigger(slot, false);
    collider.transform().RemoveWatcher(collider);
    entries_[slot] = Entry{};
    free_slots_.push_back(slot);
    collider.slot_ = -1;
    collider.module_ = nullptr;
    --collider_count_;
}

// The flag queues a slot once however often its collider changes between syncs. A slot marked,
// removed, reused and marked again does stand in changed_ twice; the first visit refreshes it and
// clears the flag, so the second is skipped.
void PhysicsModule::MarkChanged(Collider& collider) {
    if (collider.module_ != this) return;
    Entry& e = entries_[collider.slot_];
    if (e.changed) return;
    e.changed = true;
    changed_.push_back(collider.slot_);
}

void PhysicsModule::AddBody(Rigidbody& body) {
    if (body.module_ == this) return;
    if (body.module_) body.module_->RemoveBody(body);
    // bodies_ stays sorted by creation order, and holes keep their order value, so the binary
    // search works across them. With orders 2, 5 and 9 listed, a body of order 7 goes in before 9.
    auto it = std::lower_bound(bodies_.begin(), bodies_.end(), body.order_,
                               [](const BodyEntry& b, uint64_t order) { return b.order < order; });
    if (it != bodies_.end() && it->order == body.order_) {  // its own hole: take it back
        it->body = &body;
        --body_holes_;
    } else {
        bodies_.insert(it, BodyEntry{body.order_, &body});
    }
    body.module_ = this;
}

void PhysicsModule::RemoveBody(Rigidbody& body) {
    if (body.module_ != this) return;
    auto it = std::lower_bound(bodies_.begin(), bodies_.end(), body.order_,
                               [](const BodyEntry& b, uint64_t order) { return b.order < order; });
    if (it != bodies_.end() && it->body == &body) {
        // The entry becomes a hole instead of being erased, so a body disabled during
        // OnPhysicsSimulate does not shift the indices that loop is walking.
        it->body = nullptr;
        ++body_holes_;
    }
    body.module_ = nullptr;
}

void PhysicsModule::CompactBodies() {
    // Compacts only when holes number more than 32 and make up more than half the list: 40 holes
    // among 70 entries are cleared, 40 among 100 are left. This keeps the linear pass rare.
    if (body_holes_ <= 32 || body_holes_ * 2 <= bodies_.size()) return;
    bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(),
                                 [](const BodyEntry& b) { return b.body == nullptr; }),
                  bodies_.end());
    body_holes_ = 0;
}

void PhysicsModule::OnComponentDestroyed(Component& component) {
    if (auto* collider = dynamic_cast<Collider*>(&component)) {
        RemoveCollider(*collider);
    } else if (auto* body = dynamic_cast<Rigidbody*>(&component)) {
        // Counted into LinksNow(), so that bodies cached by BodyOf are looked up again and none
        // points at the destroyed one. It counts even when the body is not registered here.
        ++bodies_destroyed_;
        RemoveBody(*body);
    }
}

// --- refresh ---------------------------------------------------------------------------------

void PhysicsModule::ListTrigger(int slot, bool listed) {
    Entry& e = entries_[slot];
    if (listed == (e.trigger_index >= 0)) return;
    if (listed) {
        e.trigger_index = static_cast<int>(triggers_.size());
        triggers_.push_back(slot);
        return;
    }
    // Removal moves the last trigger into the freed place, so triggers_ has no lasting order:
    // taking slot 4 out of {4, 7, 9} leaves {9, 7}. The entry's own index is cleared last, which
    // also covers a slot that is itself the last.
    const int last = triggers_.back();
    triggers_[static_cast<size_t>(e.trigger_index)] = last;
    entries_[last].trigger_index = e.trigger_index;
    triggers_.pop_back();
    e.trigger_index = -1;
}

void PhysicsModule::Refresh(int slot) {
    Entry& e = entries_[slot];
    e.shape = e.collider->worldShape();
    if (e.shape) {
        e.bounds = shapes::BoundsOf(*e.shape);
        grid_.Update(slot, e.bounds);
    } else {
        // A degenerate collider leaves the grid but keeps its slot, and its place in triggers_ if
        // it is a trigger; users of the entry must therefore test shape.
        e.bounds = Aabb{};
        grid_.Remove(slot);
    }
    ListTrigger(slot, e.collider->isTrigger());
}

void PhysicsModule::Sync() {
    for (size_t i = 0; i < changed_.size(); ++i) {
        Entry& e = entries_[static_cast<size_t>(changed_[i])];
        if (!e.changed) continue;  // removed (and perhaps reused) since it was marked
        // Cleared before the refresh, so a mark made meanwhile would queue the slot again, and the
        // loop rereads the size to reach it.
        e.changed = false;
        if (e.collider) Refresh(changed_[i]);
    }
    changed_.clear();
}

// --- queries ---------------------------------------------------------------------------------

namespace {

// Whether a query with `mask` and `triggers` sees the registered collider of entry `e`.
template <class Entry>
bool Queryable(const Entry& e, LayerMask mask, QueryTriggers triggers) {
    const Collider* c = e.collider;
    if (!c || !e.shape) return false;
    if (triggers == QueryTriggers::Ignore && c->isTrigger()) return false;
    // The layer is read from the object at query time, not copied into the entry, so changing it
    // needs no MarkChanged.
    return mask.Contains(c->gameObject().layer());
}

}  // namespace

void PhysicsModule::CollectOverlaps(const glm::vec3& center, float radius, LayerMask mask,
                                    QueryTriggers triggers) {
    hits_.clear();
    Sync();
    candidates_.clear();
    // The box around the sphere reaches about 1.73 radii at its corners, so candidates may still
    // miss the sphere.
    grid_.Query(Aabb::FromCenterExtents(center, glm::vec3(radius)), candidates_);
    last_query_candidates_ = candidates_.size();
    for (int slot : candidates_) {
        const Entry& e = entries_[static_cast<size_t>(slot)];
        if (!Queryable(e, mask, triggers)) continue;
        if (shapes::OverlapsSphere(*e.shape, center, radius))
            hits_.emplace_back(e.order, e.collider);
    }
    // Sorted by creation order, since the order of candidates depends on the grid.
    std::sort(hits_.begin(), hits_.end());
}

namespace {

bool ValidSphere(const glm::vec3& center, float radius) {
    // A zero radius is accepted and tests a single point.
    if (Finite(center) && std::isfinite(radius) && radius >= 0.0f) return true;
    Log::Error("Physics.OverlapSphere: centre " + Describe(center) + " and radius " +
               std::to_string(radius) + " do not make a sphere; nothing found");
    return false;
}

}  // namespace

int PhysicsModule::OverlapSphere(const glm::vec3& center, float radius,
                                 std::span<Collider*> results, LayerMask mask,
                                 QueryTriggers triggers) {
    // Cleared before validation, so a refused query leaves no old pointers in the buffer.
    std::fill(results.begin(), results.end(), nullptr);
    if (!ValidSphere(center, radius)) return 0;
    CollectOverlaps(center, radius, mask, triggers);
    // The cut comes after sorting: with five matches and room for three, the three oldest
    // colliders are returned.
    const size_t n = std::min(hits_.size(), results.size());
    for (size_t i = 0; i < n; ++i)
        results[i] = hits_[i].second;
    return static_cast<int>(n);
}

std::vector<Collider*> PhysicsModule::OverlapSphere(const glm::vec3& center, float radius,
                                                    LayerMask mask, QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!ValidSphere(center, radius)) return out;
    CollectOverlaps(center, radius, mask, triggers);
    out.reserve(hits_.size());
    for (auto& [order, c] : hits_)
        out.push_back(c);
    return out;
}

bool PhysicsModule::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                            float max_distance, LayerMask mask, QueryTriggers triggers) {
    hit = RaycastHit{};
    const float length = glm::length(direction);
    // An infinite max_distance is allowed, a NaN one is not; a zero direction fails the length
    // test.
    if (!Finite(origin) || !Finite(direction) || !(length > 0.0f) || std::isnan(max_distance)) {
        Log::Error("Physics.Raycast: origin " + Describe(origin) + ", direction " +
                   Describe(direction) + " and distance " + std::to_string(max_distance) +
                   " do not make a ray; nothing hit");
        return false;
    }
    if (max_distance < 0.0f) return false;
    // Unit length makes distances world units: direction (0, 0, 5) with max_distance 10 reaches 10
    // units, not 50.
    const glm::vec3 dir = direction / length;
    Sync();
    std::optional<shapes::RayHit> best;
    const Entry* best_entry = nullptr;
    // Slice by slice from the origin: once the best hit lies within the slices walked, nothing
    // met later can be nearer.
    grid_.WalkSegment(origin, dir, max_distance, candidates_,
                      [&](const std::vector<int>& slots, float walked) {
                          for (int slot : slots) {
                              const Entry& e = entries_[static_cast<size_t>(slot)];
                              if (!Queryable(e, mask, triggers)) continue;
                              auto h = shapes::Raycast(*e.shape, origin, dir, max_distance);
                              if (!h) continue;
                              // At equal distance the older collider wins, so the result does not
                              // depend on the order the grid yields slots.
                              if (!best || h->distance < best->distance ||
                                  (h->distance == best->distance && e.order < best_entry->order)) {
                                  best = h;
                                  best_entry = &e;
                              }
                          }
                          // True continues the walk. With the best hit at 7 and 4 walked, a later
                          // slice could still hold one at 5; once 8 is walked, nothing nearer
                          // remains.
                          return !best || best->distance > walked;
                      });
    if (!best) return false;
    hit.collider = best_entry->collider;
    hit.point = best->point;
    hit.normal = best->normal;
    hit.distance = best->distance;
    return true;
}

// --- simulation ------------------------------------------------------------------------------

void PhysicsModule::OnPhysicsSimulate() {
    // Runs before the loop because compacting shifts indices.
    CompactBodies();
    const float dt = Time::fixedDeltaTime();
    // By index: a body's move may enable or disable others (their entries stay or turn holes).
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (Rigidbody* body = bodies_[i].body) body->Simulate(dt, gravity_);
}

}  // namespace engine
