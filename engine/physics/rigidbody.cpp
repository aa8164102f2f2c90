/*
 * Keeps a cached world pose for each body and advances it once per step. The transform's change
 * stamp tells whether the cache still holds: every write made here records the new stamp, so a
 * differing stamp means someone else moved the object and the pose is read again. Activation
 * registers the body with the current module; deactivation or destruction takes it out.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/transform.h"
#include "engine/physics/physics_module.h"

namespace engine {
namespace {

// Shared by both constructors, so orders are unique and rise: the first body gets 1 and
// madeStamp() then returns 2.
uint64_t g_next_body_order = 1;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace

uint64_t Rigidbody::madeStamp() {
    return g_next_body_order;
}

Rigidbody::Rigidbody() : order_(g_next_body_order++) {}

// The copy takes its own order and starts without a stamp or module, so its pose is read from its
// own transform and it registers through its own OnActivated.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      kinematic_(other.kinematic_),
      use_gravity_(other.use_gravity_),
      velocity_(other.velocity_),
      order_(g_next_body_order++) {}

Rigidbody::~Rigidbody() {
    if (module_) module_->RemoveBody(*this);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    if (!Finite(velocity)) {
        Log::Error("Rigidbody on '" + name() + "': velocity is not finite; ignored");
        return;
    }
    velocity_ = velocity;
}

// An empty stamp counts as out of sync, which is how OnActivated forces a fresh read.
bool Rigidbody::InSync() const {
    return synced_stamp_ && *synced_stamp_ == transform().changeStamp();
}

void Rigidbody::SyncFromTransform() {
    if (InSync()) return;
    position_ = transform().position();
    rotation_ = transform().rotation();
    synced_stamp_ = transform().changeStamp();
}

glm::vec3 Rigidbody::position() const {
    return InSync() ? position_ : transform().position();
}
glm::quat Rigidbody::rotation() const {
    return InSync() ? rotation_ : transform().rotation();
}

void Rigidbody::SetPosition(const glm::vec3& position) {
    if (!Finite(position)) {
        Log::Error("Rigidbody on '" + name() + "': position is not finite; ignored");
        return;
    }
    transform().SetPosition(position);
    // Takes over the new stamp and the current rotation; the exact requested position is then
    // stored over whatever the transform computed.
    SyncFromTransform();
    position_ = position;
}

void Rigidbody::SetRotation(const glm::quat& rotation) {
    if (!Finite(rotation)) {
        Log::Error("Rigidbody on '" + name() + "': rotation is not finite; ignored");
        return;
    }
    transform().SetRotation(rotation);
    SyncFromTransform();
    rotation_ = glm::normalize(rotation);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    if (!Finite(position)) {
        Log::Error("Rigidbody on '" + name() + "': MovePosition target is not finite; ignored");
        return;
    }
    pending_position_ = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    if (!Finite(rotation) || glm::dot(rotation, rotation) == 0.0f) {
        Log::Error("Rigidbody on '" + name() + "': MoveRotation target is not a rotation; ignored");
        return;
    }
    pending_rotation_ = glm::normalize(rotation);
}

void Rigidbody::Simulate(float dt, const glm::vec3& gravity) {
    // A teleport since the last step must be adopted first, or the integration below would start
    // from the old pose and overwrite it.
    SyncFromTransform();
    bool moved = false;
    bool turned = false;
    if (pending_position_) {
        position_ = *pending_position_;
        moved = true;
    } else if (!kinematic_) {
        // Velocity changes before position: from rest with dt 0.02 and gravity -9.81, velocity
        // becomes -0.1962 and the body drops 0.003924 in the same step.
        if (use_gravity_) velocity_ += gravity * dt;
        if (velocity_ != glm::vec3(0.0f)) {
            position_ += velocity_ * dt;
            moved = true;
        }
    }
    if (pending_rotation_) {
        rotation_ = *pending_rotation_;
        turned = true;
    }
    pending_position_.reset();
    pending_rotation_.reset();
    if (moved) transform().SetPosition(position_);
    if (turned) transform().SetRotation(rotation_);
    // Taken after both writes, so the body's own move is not mistaken for a teleport next step.
    synced_stamp_ = transform().changeStamp();
}

void Rigidbody::OnActivated() {
    synced_stamp_.reset();
    SyncFromTransform();
    if (PhysicsModule* module = PhysicsModule::Current()) module->AddBody(*this);
}

void Rigidbody::OnDeactivated() {
    pending_position_.reset();
    pending_rotation_.reset();
    if (module_) module_->RemoveBody(*this);
}

}  // namespace engine
