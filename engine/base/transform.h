#pragma once
// Placement of a scene object: local position, rotation and scale relative to the parent, the
// parent link and the ordered children. World values are derived on read. Conventions are those
// of engine/base/euler.h (left-handed, y up, +z forward).
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Object;

// Told whenever the world placement of a watched transform may have changed: a write to it or
// to an ancestor, or a reparenting. The call comes in the middle of the write, so a watcher only
// takes note (it must not read or change transforms, nor add or remove watchers).
class TransformWatcher {
public:
    virtual void OnTransformChanged() = 0;

protected:
    TransformWatcher() = default;
    // A copy watches nothing until it is added to a transform.
    TransformWatcher(const TransformWatcher&) {}
    TransformWatcher& operator=(const TransformWatcher&) { return *this; }
    ~TransformWatcher() = default;

private:
    friend class Transform;
    TransformWatcher* next_watcher_ = nullptr;
};

class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& gameObject() const { return *owner_; }

    const glm::vec3& localPosition() const { return local_position_; }
    const glm::quat& localRotation() const { return local_rotation_; }
    const glm::vec3& localScale() const { return local_scale_; }
    void SetLocalPosition(const glm::vec3& value);
    void SetLocalRotation(const glm::quat& value);
    void SetLocalScale(const glm::vec3& value);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    // World scale, ignoring any skew a rotated parent would add.
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    void SetPositionAndRotation(const glm::vec3& world_position, const glm::quat& world_rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Rotation only.
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    // Rotation and scale.
    glm::vec3 TransformVector(const glm::vec3& local) const;

    void Translate(const glm::vec3& world_delta);
    // Turns by Euler degrees about the local axes.
    void Rotate(const glm::vec3& degrees);
    void LookAt(const glm::vec3& world_target, const glm::vec3& world_up = {0, 1, 0});

    Transform* parent() const { return parent_; }
    // Moves under `parent` (none: to the top level of the scene it stays in). With
    // `keep_world` the world placement is kept and the local values are recomputed; otherwise
    // the local values are kept. Parenting under a persistent object makes this one persistent.
    // Parenting under one's own descendant is refused with an error line.
    void SetParent(Transform* parent, bool keep_world = true);
    Transform* root();
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Direct child by name, or a "a/b/c" path of names; none when missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Bumped on every write to this transform or an ancestor's; physics uses it to tell a
    // teleport from its own moves.
    uint64_t changeStamp() const;
    // Bumped whenever any transform changes parent; physics uses it to keep each collider's
    // attached body from step to step.
    static uint64_t parentingStamp();

    // A watcher is on at most one transform; removing one that is not watching does nothing.
    void AddWatcher(TransformWatcher& watcher);
    void RemoveWatcher(TransformWatcher& watcher);

private:
    friend class Object;
    friend class World;
    void Touch();

    Object* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    uint64_t stamp_ = 0;
    TransformWatcher* watchers_ = nullptr;
};

}  // namespace engine
