#pragma once
// Colliders: a shape on a scene object for overlap queries, raycasts and trigger contacts.
//
// - A collider takes part while it is enabled and its object is active in the hierarchy; a
//   disabled collider, or one on an inactive object, is invisible to queries and contacts.
//   Disabling, deactivating or destroying ends its contacts silently (see physics_module.h).
// - Its world shape follows the transform at the moment of use: position and rotation, and the
//   transform's lossy scale (absolute values). Shape rules per type below. A collider whose
//   world size is zero on any axis (zero radius or size, a zero scale component) or whose pose
//   is not finite is degenerate: it overlaps and is hit by nothing. Scaling it up from zero
//   makes it take part again (and start contacts with an enter).
// - The object's layer (Object::layer) is what layer masks test.
// - The attached rigid body is the first enabled Rigidbody on the collider's object or, failing
//   that, on its nearest ancestor; none means the collider is static.
// - Setters refuse negative or non-finite sizes with one error line and keep the old value.
// Designer fields: every collider has "center" ([x, y, z], local) and "isTrigger"; a sphere adds
// "radius", a box "size" ([x, y, z], full edge lengths), a capsule "radius", "height" and
// "direction" ("X", "Y", "Z" or 0..2). Negative sizes are refused (one error line, the old value
// stays). "enabled" is the component's own switch (engine/data/object_tree.h).
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/base/component.h"
#include "engine/base/transform.h"
#include "engine/data/fields.h"
#include "engine/physics/aabb.h"
#include "engine/physics/shapes.h"

namespace engine {

class PhysicsModule;
class Rigidbody;

class Collider : public Component, private TransformWatcher {
    RW_COMPONENT("Engine.Physics.Collider")
    Collider();
    // A copy (template instantiation) is a new collider: same shape and trigger flag, its own
    // creation order, not yet registered.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return is_trigger_; }
    void SetTrigger(bool trigger);
    // Shape centre in the object's local space (scaled with the transform).
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    // World axis-aligned bounds of the shape as it is now (whether or not the collider is
    // enabled); a degenerate collider gives a zero-size box at its world centre.
    Aabb bounds() const;
    Rigidbody* attachedRigidbody() const;
    // The shape in world space now; none when degenerate.
    std::optional<shapes::Shape> worldShape() const;

    // Creation order of colliders: queries and contacts are ordered by it.
    uint64_t creationOrder() const { return order_; }
    // Bumped by every shape setter, so the physics module knows to refresh its copy.
    uint64_t shapeVersion() const { return shape_version_; }
    // True while the physics module tracks it (enabled, active and the module installed).
    bool isRegistered() const { return slot_ >= 0; }

    void OnActivated() final;
    void OnDeactivated() final;

protected:
    // The world shape without the degenerate check; `scale` is the absolute lossy scale.
    virtual shapes::Shape BuildWorldShape(const glm::vec3& world_center, const glm::quat& rotation,
                                          const glm::vec3& scale) const = 0;
    void ShapeChanged();
    // Logs and returns false for a negative or non-finite size.
    bool AcceptSize(float value, std::string_view what) const;
    // After designer fields are read: the physics module refreshes its copy of the shape.
    void OnAfterRestore() { ShapeChanged(); }

private:
    friend class PhysicsModule;
    void OnTransformChanged() override;

    glm::vec3 center_{0.0f};
    bool is_trigger_ = false;
    uint64_t order_ = 0;
    uint64_t shape_version_ = 0;
    int slot_ = -1;
    PhysicsModule* module_ = nullptr;

public:
    RW_KEYED_FIELD_TABLE(Collider, void, RW_FIELD_KEY(Collider, "center", center_),
                         RW_FIELD_KEY(Collider, "isTrigger", is_trigger_))
};

// A sphere of `radius` around `center`. Under non-uniform scale the radius is scaled by the
// largest absolute scale component, so the sphere stays a sphere and covers the scaled shape.
class SphereCollider final : public Collider {
    RW_COMPONENT("Engine.Physics.SphereCollider")
    SphereCollider() = default;
    explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f));

    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    shapes::Shape BuildWorldShape(const glm::vec3& world_center, const glm::quat& rotation,
                                  const glm::vec3& scale) const override;

private:
    float radius_ = 0.5f;

public:
    RW_KEYED_FIELD_TABLE(SphereCollider, Collider,
                         RW_FIELD_CHECKED(SphereCollider, "radius", radius_,
                                          fieldcheck::NonNegative))
};

// A box of `size` (full edge lengths, local axes) around `center`; each size component is
// scaled by the matching scale component.
class BoxCollider final : public Collider {
    RW_COMPONENT("Engine.Physics.BoxCollider")
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));

    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

protected:
    shapes::Shape BuildWorldShape(const glm::vec3& world_center, const glm::quat& rotation,
                                  const glm::vec3& scale) const override;

private:
    glm::vec3 size_{1.0f};

public:
    RW_KEYED_FIELD_TABLE(BoxCollider, Collider,
                         RW_FIELD_CHECKED(BoxCollider, "size", size_, fieldcheck::NonNegativeVec3))
};

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };
RW_ENUM_NAMES(CapsuleAxis, X, Y, Z)

// A capsule along a local axis: `height` is the full length including both caps, `radius` the
// cap and body radius. The height is scaled by the scale along the axis, the radius by the
// larger of the two other scale components. A height below twice the radius gives a sphere.
class CapsuleCollider final : public Collider {
    RW_COMPONENT("Engine.Physics.CapsuleCollider")
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, CapsuleAxis direction = CapsuleAxis::Y,
                    const glm::vec3& center = glm::vec3(0.0f));

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    CapsuleAxis direction() const { return direction_; }
    void SetDirection(CapsuleAxis direction);

protected:
    shapes::Shape BuildWorldShape(const glm::vec3& world_center, const glm::quat& rotation,
                                  const glm::vec3& scale) const override;

private:
    static const char* CheckAxis(const CapsuleAxis& axis);

    float radius_ = 0.5f;
    float height_ = 2.0f;
    CapsuleAxis direction_ = CapsuleAxis::Y;

public:
    RW_KEYED_FIELD_TABLE(
        CapsuleCollider, Collider,
        RW_FIELD_CHECKED(CapsuleCollider, "radius", radius_, fieldcheck::NonNegative),
        RW_FIELD_CHECKED(CapsuleCollider, "height", height_, fieldcheck::NonNegative),
        RW_FIELD_CHECKED(CapsuleCollider, "direction", direction_, &CapsuleCollider::CheckAxis))
};

}  // namespace engine
