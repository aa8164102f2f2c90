/*
 * Stores local placement only and derives world values by walking up the parent chain on each
 * read, with nothing cached. World setters convert into the parent's space and store the local
 * result. Placement writes end in Touch, which stamps the whole subtree and notifies its watchers.
 * Reparenting also moves the object between child lists and scene root lists, and tells the world
 * once everything is linked.
 */
#include "engine/base/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/base/euler.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/world.h"

namespace engine {
namespace {

uint64_t g_stamp = 0;
uint64_t g_parenting_stamp = 0;

// Scale applies to a point first, then rotation, then translation.
glm::mat4 Trs(const glm::vec3& p, const glm::quat& r, const glm::vec3& s) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
    m *= glm::mat4_cast(r);
    return glm::scale(m, s);
}

// An axis scaled to nearly zero gives 0 instead of infinity, so scale (2, 0, 1) inverts to (0.5,
// 0, 1).
glm::vec3 SafeInverse(const glm::vec3& s) {
    auto inv = [](float v) { return std::abs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}

}  // namespace

void Transform::Touch() {
    // All transforms draw from one counter. If it stands at 7, a touched parent gets 8 and its two
    // leaf children 9 and 10, so a stamp is useful only for comparing with an earlier reading of
    // the same transform.
    stamp_ = ++g_stamp;
    // The next link is read after the callback returns. A watcher that removed itself inside the
    // call would end the walk early, since RemoveWatcher clears that link.
    for (TransformWatcher* w = watchers_; w; w = w->next_watcher_)
        w->OnTransformChanged();
    for (Transform* c : children_)
        c->Touch();
}

void Transform::AddWatcher(TransformWatcher& watcher) {
    watcher.next_watcher_ = watchers_;
    watchers_ = &watcher;
}

void Transform::RemoveWatcher(TransformWatcher& watcher) {
    // Walking the links rather than the watchers lets the head and a middle entry be unlinked the
    // same way.
    for (TransformWatcher** link = &watchers_; *link; link = &(*link)->next_watcher_) {
        if (*link == &watcher) {
            *link = watcher.next_watcher_;
            watcher.next_watcher_ = nullptr;
            return;
        }
    }
}

uint64_t Transform::parentingStamp() {
    return g_parenting_stamp;
}

uint64_t Transform::changeStamp() const {
    return stamp_;
}

void Transform::SetLocalPosition(const glm::vec3& value) {
    local_position_ = value;
    Touch();
}
void Transform::SetLocalRotation(const glm::quat& value) {
    // Trs and the inverse conversions expect a unit rotation, so other lengths are normalized on
    // the way in.
    local_rotation_ = glm::normalize(value);
    Touch();
}
void Transform::SetLocalScale(const glm::vec3& value) {
    local_scale_ = value;
    Touch();
}
glm::vec3 Transform::localEulerAngles() const {
    return QuatToEulerDegrees(local_rotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerDegreesToQuat(degrees));
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = Trs(local_position_, local_rotation_, local_scale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}
glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(local_position_) : local_position_;
}
glm::quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * local_rotation_) : local_rotation_;
}
glm::vec3 Transform::lossyScale() const {
    // Multiplies per axis: a parent x scale of 2 and a local one of 3 give 6.
    return parent_ ? parent_->lossyScale() * local_scale_ : local_scale_;
}

void Transform::SetPosition(const glm::vec3& world) {
    local_position_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}
void Transform::SetRotation(const glm::quat& world) {
    // World rotation is parent times local, so the local part is the parent's inverse times the
    // world rotation, in that order.
    local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
    Touch();
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& r) {
    SetPosition(p);
    SetRotation(r);
}
glm::vec3 Transform::eulerAngles() const {
    return QuatToEulerDegrees(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerDegreesToQuat(degrees));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}
// Goes level by level instead of inverting the matrix, so a zero scale yields 0 on its axis. For
// an unrotated root at x 10 with scale 2, world x 14 becomes 14 - 10 = 4, then 4 * 0.5 = 2.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // Undo each level: parent first, then this transform's own translation, rotation, scale.
    glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p -= local_position_;
    p = glm::inverse(local_rotation_) * p;
    return p * SafeInverse(local_scale_);
}
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}
glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
    // The w of 0 drops the translation, which suits offsets rather than points.
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 0.0f));
}

void Transform::Translate(const glm::vec3& world_delta) {
    SetPosition(position() + world_delta);
}
void Transform::Rotate(const glm::vec3& degrees) {
    SetLocalRotation(local_rotation_ * EulerDegreesToQuat(degrees));
}
void Transform::LookAt(const glm::vec3& target, const glm::vec3& world_up) {
    glm::vec3 dir = target - position();
    // A target at this position gives no direction, so the rotation stays as it was.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = world_up;
    // Replaces an up hint that is zero or within about 0.8 degrees of the line of sight, where the
    // cross product below would be too short to normalize reliably. The length test comes first so
    // that a zero hint is not normalized.
    if (glm::length(up) < 1e-6f || std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) {
        // Any axis not parallel to the direction serves as the up hint.
        up = std::abs(dir.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    }
    // Left-handed look rotation: +z along dir.
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    // Both inputs are unit length and perpendicular, so the result needs no normalizing.
    glm::vec3 new_up = glm::cross(dir, right);
    glm::mat3 m(right, new_up, dir);
    SetRotation(glm::quat_cast(m));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        Scene* scene = owner_->scene();
        // IndexOf gives -1 for an object missing from the root list; that reads as 0, as does
        // having no scene.
        return scene ? std::max(0, scene->roots_.IndexOf(*owner_)) : 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        auto it = std::find(list.begin(), list.end(), this);
        if (it == list.end()) return;
        list.erase(it);
        // The index counts positions after this transform was taken out: moving A to 1 in A, B, C
        // gives B, A, C. Sibling order does not affect placement, so there is no Touch.
        size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
    } else if (Scene* scene = owner_->scene()) {
        scene->roots_.MoveTo(*owner_, static_cast<size_t>(std::max(0, index)));
    }
}

void Transform::SetAsLastSibling() {
    // The huge index is clamped to the end of whichever list holds this transform.
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // The first child with a matching name wins at each level and there is no backtracking: with
    // two children named "a", "a/b" searches only the first. An empty path returns this transform.
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself, so SetParent also refuses to parent it to itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* new_parent, bool keep_world) {
    if (new_parent == parent_) return;
    if (new_parent && new_parent->IsChildOf(*this)) {
        Log::Error("Transform.SetParent: cannot parent '" + owner_->name() +
                   "' under its own descendant '" + new_parent->owner_->name() + "'");
        return;
    }
    if (new_parent && new_parent->owner_->isTemplate() != owner_->isTemplate()) {
        Log::Error("Transform.SetParent: cannot mix template and scene objects ('" +
                   owner_->name() + "')");
        return;
    }
    // These reads follow parent_, so they must come before the relinking below, or they would give
    // values under the new parent.
    const glm::vec3 world_pos = position();
    const glm::quat world_rot = rotation();
    const glm::vec3 world_scale = lossyScale();
    const bool was_active = owner_->activeInHierarchy();
    Scene* old_scene = owner_->scene();

    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    } else if (old_scene) {
        old_scene->roots_.Remove(*owner_);
    }
    parent_ = new_parent;
    ++g_parenting_stamp;
    if (new_parent) {
        new_parent->children_.push_back(this);
        owner_->scene_ = nullptr;
    } else if (!owner_->isTemplate()) {
        // Back to the top level of the scene it was in.
        owner_->scene_ = old_scene ? old_scene : World::Current().SceneForNewObjects();
        // Add appends, so an object returning to the top level becomes the last root.
        if (owner_->scene_) owner_->scene_->roots_.Add(*owner_);
    }
    if (keep_world) {
        local_position_ = parent_ ? parent_->InverseTransformPoint(world_pos) : world_pos;
        local_rotation_ =
            glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world_rot : world_rot);
        // parent_ is already the new parent here: a world scale of 3 under a parent scale of 2 is
        // stored as 1.5. An axis the parent flattens to 0 gets a local scale of 0.
        local_scale_ = parent_ ? world_scale * SafeInverse(parent_->lossyScale()) : world_scale;
    }
    // Runs even when the local values are kept, because the new parent may change the world
    // placement.
    Touch();
    // The world hears last, when links, lists and local values are final, and gets the old scene
    // and active state to compare against.
    if (!owner_->isTemplate() && World::HasCurrent())
        World::Current().OnReparented(*owner_, old_scene, was_active);
}

}  // namespace engine
