#pragma once
// Rigid body: gives its object (and the colliders on it and its children) a simulated pose.
//
// What is simulated, once per physics step, after every OnPhysicsStep call and in creation
// order of bodies:
// - A pending MovePosition / MoveRotation is applied (the last call before the step wins;
//   nothing moves before the step). Kinematic bodies move only this way, or by a teleport.
// - A non-kinematic body without a pending MovePosition integrates its velocity
//   (semi-implicit Euler): velocity += gravity * dt when useGravity, then position +=
//   velocity * dt. There is no angular velocity, drag, mass or collision response: bodies
//   pass through every collider, and colliders only report trigger contacts and answer
//   queries. Bodies never sleep.
// - The new pose is written to the transform (world position, and world rotation only when
//   a rotation was moved).
// Teleports: a write to the transform (or an ancestor's) between steps moves the body at once;
// position() and rotation() read it immediately. A pending move is still applied at the next
// step and wins over the teleport.
// The body is simulated while it is enabled and its object active; deactivation drops a
// pending move. A disabled body is not attached to colliders either (they count as static).
// Designer fields: "isKinematic" and "useGravity" (both bools).
#include <cstdint>
#include <optional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/base/component.h"
#include "engine/data/fields.h"

namespace engine {

class PhysicsModule;

class Rigidbody final : public Component {
    RW_COMPONENT("Engine.Physics.Rigidbody")
    Rigidbody();
    // A copy keeps the settings and the velocity, drops a pending move and registration.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic) { kinematic_ = kinematic; }
    bool useGravity() const { return use_gravity_; }
    void SetUseGravity(bool use) { use_gravity_ = use; }
    // World velocity in units per second; integrated only for non-kinematic bodies.
    const glm::vec3& velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& velocity);

    // The body's world pose: the pose of the last step, or the transform's after a teleport.
    glm::vec3 position() const;
    glm::quat rotation() const;
    // Teleports now (writes the transform); a pending move is kept.
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);

    // Moves the body to a world pose at the next physics step. Non-finite values are refused
    // with an error line.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    bool hasPendingMove() const { return pending_position_ || pending_rotation_; }

    uint64_t creationOrder() const { return order_; }

    void OnActivated() final;
    void OnDeactivated() final;

private:
    friend class PhysicsModule;
    // One physics step of `dt` seconds.
    void Simulate(float dt, const glm::vec3& gravity);
    // Adopts the transform's pose if it was written since the body last wrote or read it.
    void SyncFromTransform();
    bool InSync() const;

    bool kinematic_ = false;
    bool use_gravity_ = true;
    glm::vec3 velocity_{0.0f};
    glm::vec3 position_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    std::optional<uint64_t> synced_stamp_;
    std::optional<glm::vec3> pending_position_;
    std::optional<glm::quat> pending_rotation_;
    uint64_t order_ = 0;
    PhysicsModule* module_ = nullptr;

public:
    // Bumped whenever a body is made (also as a copy).
    static uint64_t madeStamp();

    RW_KEYED_FIELD_TABLE(Rigidbody, void, RW_FIELD_KEY(Rigidbody, "isKinematic", kinematic_),
                         RW_FIELD_KEY(Rigidbody, "useGravity", use_gravity_))
};

}  // namespace engine
