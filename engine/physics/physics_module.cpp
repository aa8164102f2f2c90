/*
 * Keeps a slot table of registered colliders with cached world shapes and bounds, a grid over
 * those bounds for the broad phase, and a list of bodies in creation order. A query with valid
 * arguments first calls Sync, which refreshes slots whose transform or shape has changed, then
 * collects candidate slots, filters them by trigger flag and layer, and runs the exact shape test.
 * Slots are reused, so results are ordered by creation order rather than by slot. Registered
 * components point back to the module, and those pointers are cleared on removal or when the
 * module is destroyed.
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

PhysicsModule::~PhysicsModule() {
    // Components can outlive the module, so their back pointers are cleared; a slot_ of -1 also
    // makes isRegistered return false.
    for (Entry& e : entries_) {
        if (!e.collider) continue;
        e.collider->slot_ = -1;
        e.collider->module_ = nullptr;
    }
    for (Rigidbody* body : bodies_)
        body->module_ = nullptr;
}

void PhysicsModule::SetGravity(const glm::vec3& gravity) {
    if (!Finite(gravity)) {
        Log::Error("Physics: gravity " + Describe(gravity) + " is not finite; ignored");
        return;
    }
    gravity_ = gravity;
}

void PhysicsModule::SetGridCellSize(float size) {
    // Written as a negated comparison so that NaN, which fails every ordering test, is refused
    // too.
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
    // A collider belongs to one module at a time, since slot_ is an index into that module's
    // table.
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
    entries_[slot].collider = &collider;
    entries_[slot].order = collider.order_;
    collider.slot_ = slot;
    collider.module_ = this;
    ++collider_count_;
    // Runs last because it reads the collider from the entry. It puts the shape in the grid at
    // once, unless the collider is degenerate.
    Refresh(slot);
}

void PhysicsModule::RemoveCollider(Collider& collider) {
    if (collider.module_ != this) return;
    const int slot = collider.slot_;
    const uint64_t order = collider.order_;
    grid_.Remove(slot);
    entries_[slot] = Entry{};
    // The entry stays in the table as an empty one, so other colliders keep their slot numbers;
    // loops over entries_ have to skip null colliders.
    free_slots_.push_back(slot);
    collider.slot_ = -1;
    collider.module_ = nullptr;
    --collider_count_;
    // Silent end: the collider's contacts go without an exit.
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->first.first == order || it->first.second == order) {
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsModule::AddBody(Rigidbody& body) {
    if (body.module_ == this) return;
    if (body.module_) body.module_->RemoveBody(body);
    // Keeps bodies_ sorted by creation order, which is also the order of simulation: a body of
    // order 3 joining orders 1 and 4 goes between them.
    auto it = std::upper_bound(bodies_.begin(), bodies_.end(), body.order_,
                               [](uint64_t order, Rigidbody* b) { return order < b->order_; });
    bodies_.insert(it, &body);
    body.module_ = this;
}

void PhysicsModule::RemoveBody(Rigidbody& body) {
    if (body.module_ != this) return;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
    body.module_ = nullptr;
}

void PhysicsModule::OnComponentDestroyed(Component& component) {
    if (auto* collider = dynamic_cast<Collider*>(&component)) {
        RemoveCollider(*collider);
    } else if (auto* body = dynamic_cast<Rigidbody*>(&component)) {
        RemoveBody(*body);
    }
}

// --- refresh ---------------------------------------------------------------------------------

void PhysicsModule::Refresh(int slot) {
    Entry& e = entries_[slot];
    // Sync compares this stamp and version later, so they are stored even when no shape results;
    // otherwise a degenerate collider would be rebuilt on each query.
    e.stamp = e.collider->transform().changeStamp();
    e.version = e.collider->shapeVersion();
    e.shape = e.collider->worldShape();
    if (e.shape) {
        e.bounds = shapes::BoundsOf(*e.shape);
        grid_.Update(slot, e.bounds);
    } else {
        // A degenerate collider leaves the grid but keeps its slot, so Sync still notices a later
        // change of scale or size and puts it back.
        e.bounds = Aabb{};
        grid_.Remove(slot);
    }
}

void PhysicsModule::Sync() {
    for (int slot = 0; slot < static_cast<int>(entries_.size()); ++slot) {
        const Entry& e = entries_[slot];
        if (!e.collider) continue;
        if (!e.stamp || *e.stamp != e.collider->transform().changeStamp() ||
            e.version != e.collider->shapeVersion())
            Refresh(slot);
    }
}

// --- queries ---------------------------------------------------------------------------------

int PhysicsModule::OverlapSphere(const glm::vec3& center, float radius,
                                 std::span<Collider*> results, LayerMask mask,
                                 QueryTriggers triggers) {
    std::fill(results.begin(), results.end(), nullptr);
    // The full result is found and sorted before it is cut, so a short buffer gets the earliest
    // created colliders: with 3 slots, 5 matches write 3, and 2 matches leave the third slot null.
    std::vector<Collider*> found = OverlapSphere(center, radius, mask, triggers);
    const size_t n = std::min(found.size(), results.size());
    std::copy_n(found.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<Collider*> PhysicsModule::OverlapSphere(const glm::vec3& center, float radius,
                                                    LayerMask mask, QueryTriggers triggers) {
    std::vector<Collider*> out;
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) {
        Log::Error("Physics.OverlapSphere: centre " + Describe(center) + " and radius " +
                   std::to_string(radius) + " do not make a sphere; nothing found");
        return out;
    }
    Sync();
    candidates_.clear();
    grid_.Query(Aabb::FromCenterExtents(center, glm::vec3(radius)), candidates_);
    last_query_candidates_ = candidates_.size();
    std::vector<std::pair<uint64_t, Collider*>> hits;
    for (int slot : candidates_) {
        const Entry& e = entries_[slot];
        Collider* c = e.collider;
        if (!c || !e.shape) continue;
        if (triggers == QueryTriggers::Ignore && c->isTrigger()) continue;
        if (!mask.Contains(c->gameObject().layer())) continue;
        if (shapes::OverlapsSphere(*e.shape, center, radius)) hits.emplace_back(e.order, c);
    }
    std::sort(hits.begin(), hits.end());
    out.reserve(hits.size());
    for (auto& [order, c] : hits)
        out.push_back(c);
    return out;
}

bool PhysicsModule::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                            float max_distance, LayerMask mask, QueryTriggers triggers) {
    hit = RaycastHit{};
    const float length = glm::length(direction);
    // A zero direction has no length to divide by. max_distance may be infinite, but not NaN.
    if (!Finite(origin) || !Finite(direction) || !(length > 0.0f) || std::isnan(max_distance)) {
        Log::Error("Physics.Raycast: origin " + Describe(origin) + ", direction " +
                   Describe(direction) + " and distance " + std::to_string(max_distance) +
                   " do not make a ray; nothing hit");
        return false;
    }
    if (max_distance < 0.0f) return false;
    // Normalised so that distances are in world units: direction (0, 0, 2) has length 2 and
    // becomes (0, 0, 1), and with max_distance 10 from a zero origin the search box runs from z 0
    // to 10.
    const glm::vec3 dir = direction / length;
    Sync();
    candidates_.clear();
    if (std::isfinite(max_distance)) {
        Aabb reach{origin, origin};
        reach.Encapsulate(origin + dir * max_distance);
        grid_.Query(reach, candidates_);
    } else {
        // An endless ray has no finite box to query the grid with, so each slot that has a shape
        // becomes a candidate.
        for (int slot = 0; slot < static_cast<int>(entries_.size()); ++slot)
            if (entries_[slot].collider && entries_[slot].shape) candidates_.push_back(slot);
    }
    std::optional<shapes::RayHit> best;
    const Entry* best_entry = nullptr;
    for (int slot : candidates_) {
        const Entry& e = entries_[slot];
        Collider* c = e.collider;
        if (!c || !e.shape) continue;
        if (triggers == QueryTriggers::Ignore && c->isTrigger()) continue;
        if (!mask.Contains(c->gameObject().layer())) continue;
        auto h = shapes::Raycast(*e.shape, origin, dir, max_distance);
        if (!h) continue;
        // Equal distances go to the lower creation order, so the result doesn't depend on the
        // order of the candidates.
        if (!best || h->distance < best->distance ||
            (h->distance == best->distance && e.order < best_entry->order)) {
            best = h;
            best_entry = &e;
        }
    }
    if (!best) return false;
    hit.collider = best_entry->collider;
    hit.point = best->point;
    hit.normal = best->normal;
    hit.distance = best->distance;
    return true;
}

// --- simulation ------------------------------------------------------------------------------

void PhysicsModule::OnPhysicsSimulate() {
    const float dt = Time::fixedDeltaTime();
    // Iterates bodies_ directly, so Simulate must not add or remove bodies, which would invalidate
    // the loop.
    for (Rigidbody* body : bodies_)
        body->Simulate(dt, gravity_);
}

}  // namespace engine
