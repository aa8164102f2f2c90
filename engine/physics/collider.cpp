/*
 * Keeps a collider's local settings, builds its world shape on demand from the current transform,
 * and tells the physics module when something changed. Setters check their input, store it and
 * call ShapeChanged; transform and trigger changes notify the module without touching the shape
 * version. worldShape scales through the subclass's BuildWorldShape and then filters out
 * degenerate results. Activation registers with the current module, while deactivation and
 * destruction deregister through module_.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

uint64_t g_next_collider_order = 1;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Sizes must be strictly positive here although AcceptSize lets zero through: a zero radius can be
// stored but yields no world shape.
bool Usable(const shapes::Shape& shape) {
    if (const auto* s = std::get_if<shapes::Sphere>(&shape))
        return Finite(s->center) && std::isfinite(s->radius) && s->radius > 0.0f;
    if (const auto* b = std::get_if<shapes::Box>(&shape)) {
        const glm::vec3& h = b->half_extents;
        return Finite(b->center) && Finite(h) && h.x > 0.0f && h.y > 0.0f && h.z > 0.0f &&
               std::isfinite(b->rotation.w) && std::isfinite(b->rotation.x) &&
               std::isfinite(b->rotation.y) && std::isfinite(b->rotation.z);
    }
    // Any alternative not handled above must be a capsule, or std::get throws. Equal end points
    // are accepted, which makes the capsule a sphere.
    const auto& c = std::get<shapes::Capsule>(shape);
    return Finite(c.a) && Finite(c.b) && std::isfinite(c.radius) && c.radius > 0.0f;
}

}  // namespace

Collider::Collider() : order_(g_next_collider_order++) {}

// Registration is not copied: the watcher base starts fresh and module_ and shape_version_ are
// left out, since the copy has not been added to a module. It also takes its own order number.
Collider::Collider(const Collider& other)
    : Component(other),
      TransformWatcher(),
      center_(other.center_),
      is_trigger_(other.is_trigger_),
      order_(g_next_collider_order++) {}

Collider::~Collider() {
    if (module_) module_->RemoveCollider(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    if (!Finite(center)) {
        Log::Error("Collider on '" + name() + "': the centre is not finite; keeping the old one");
        return;
    }
    center_ = center;
    ShapeChanged();
}

bool Collider::AcceptSize(float value, std::string_view what) const {
    if (std::isfinite(value) && value >= 0.0f) return true;
    Log::Error(std::string(what) + " " + std::to_string(value) + " on '" + name() +
               "' is invalid (negative or not finite); keeping the old value");
    return false;
}

// The absolute scale keeps sizes positive under mirroring: a box of size 1 scaled by (-2, 1, 1)
// gets half extents (1, 0.5, 0.5). A zero scale on one axis leaves a box without a shape, but not
// a sphere, which uses the largest axis.
std::optional<shapes::Shape> Collider::worldShape() const {
    const Transform& t = transform();
    const glm::vec3 scale = glm::abs(t.lossyScale());
    shapes::Shape shape = BuildWorldShape(t.TransformPoint(center_), t.rotation(), scale);
    if (!Usable(shape)) return std::nullopt;
    return shape;
}

Aabb Collider::bounds() const {
    if (auto shape = worldShape()) return shapes::BoundsOf(*shape);
    const glm::vec3 c = transform().TransformPoint(center_);
    // A zero-size box at the centre, which does not count as empty() because min equals max.
    return {c, c};
}

// Searches this object first, then each ancestor, and returns the nearest living, enabled body. A
// disabled one is passed over and the climb goes on.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = &transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (!c->IsAlive()) continue;
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->enabled())
                return body;
        }
    }
    return nullptr;
}

// The geometry stays the same, so the shape version is not raised.
void Collider::SetTrigger(bool trigger) {
    is_trigger_ = trigger;
    if (module_) module_->MarkChanged(*this);
}

void Collider::ShapeChanged() {
    ++shape_version_;
    if (module_) module_->MarkChanged(*this);
}

// World shape depends on the transform too, yet shape_version_ stays put, so an unchanged version
// does not prove that an earlier world shape still holds.
void Collider::OnTransformChanged() {
    if (module_) module_->MarkChanged(*this);
}

void Collider::OnActivated() {
    if (PhysicsModule* module = PhysicsModule::Current()) module->AddCollider(*this);
}

void Collider::OnDeactivated() {
    // Uses the stored module, not Current(), which may differ by now or be null.
    if (module_) module_->RemoveCollider(*this);
}

// --- shapes ----------------------------------------------------------------------------------

SphereCollider::SphereCollider(float radius, const glm::vec3& center) {
    // Going through the setters means a bad argument is logged and the field keeps its initial
    // value.
    SetCenter(center);
    SetRadius(radius);
}

void SphereCollider::SetRadius(float radius) {
    if (!AcceptSize(radius, "SphereCollider radius")) return;
    radius_ = radius;
    ShapeChanged();
}

shapes::Shape SphereCollider::BuildWorldShape(const glm::vec3& world_center,
                                              const glm::quat& /*rotation*/,
                                              const glm::vec3& scale) const {
    // A sphere cannot stretch unevenly, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    const float s = std::max({scale.x, scale.y, scale.z});
    return shapes::Sphere{world_center, radius_ * s};
}

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) {
    SetCenter(center);
    SetSize(size);
}

void BoxCollider::SetSize(const glm::vec3& size) {
    // All three are checked before storing, so one bad axis rejects the whole size; only the first
    // is logged.
    if (!AcceptSize(size.x, "BoxCollider size.x") || !AcceptSize(size.y, "BoxCollider size.y") ||
        !AcceptSize(size.z, "BoxCollider size.z"))
        return;
    size_ = size;
    ShapeChanged();
}

shapes::Shape BoxCollider::BuildWorldShape(const glm::vec3& world_center, const glm::quat& rotation,
                                           const glm::vec3& scale) const {
    return shapes::Box{world_center, rotation, size_ * scale * 0.5f};
}

CapsuleCollider::CapsuleCollider(float radius, float height, CapsuleAxis direction,
                                 const glm::vec3& center) {
    SetCenter(center);
    SetRadius(radius);
    SetHeight(height);
    SetDirection(direction);
}

void CapsuleCollider::SetRadius(float radius) {
    if (!AcceptSize(radius, "CapsuleCollider radius")) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!AcceptSize(height, "CapsuleCollider height")) return;
    height_ = height;
    ShapeChanged();
}

// Returns null for a valid axis, otherwise the message. BuildWorldShape uses the value as a vector
// index.
const char* CapsuleCollider::CheckAxis(const CapsuleAxis& axis) {
    const int value = static_cast<int>(axis);
    return value >= 0 && value <= 2 ? nullptr : "must be X, Y or Z (0, 1 or 2)";
}

void CapsuleCollider::SetDirection(CapsuleAxis direction) {
    direction_ = direction;
    ShapeChanged();
}

shapes::Shape CapsuleCollider::BuildWorldShape(const glm::vec3& world_center,
                                               const glm::quat& rotation,
                                               const glm::vec3& scale) const {
    const int axis = static_cast<int>(direction_);
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    const float radius = radius_ * across;
    // Height includes both caps. Along Y with radius 0.5, height 2 and scale (1, 3, 2), the radius
    // becomes 1 and half_segment 3 - 1 = 2, for a total length of 6. If the height is below the
    // diameter, the clamp leaves a sphere.
    const float half_segment = std::max(0.0f, height_ * scale[axis] * 0.5f - radius);
    glm::vec3 local_axis(0.0f);
    local_axis[axis] = 1.0f;
    const glm::vec3 offset = (rotation * local_axis) * half_segment;
    return shapes::Capsule{world_center - offset, world_center + offset, radius};
}

}  // namespace engine
