#pragma once
// Virtual cameras and the brain that drives a real camera from them.
// - A VirtualCamera (priority 10 and followOffset (0, 0, -10) by default) is live-eligible while
//   it is enabled and its object active. Its placement,
//   worked out each render phase before the cameras render: at its follow target's world
//   position plus followOffset (world axes) when it has a live follow target, else where its
//   own transform is; facing its lookAt target when it has one, else with its own rotation.
//   A following virtual camera moves its own transform there too.
// - A CameraBrain (put on the camera's object) picks, each render phase, the eligible virtual
//   camera with the highest priority; among equal priorities the one activated most recently.
//   It places its own transform at that camera's placement (a cut: there is no blending).
//   With no eligible virtual camera the brain leaves its transform alone.
//   cameraActivated(new, previous) is raised when the pick changes (previous may be none).
// Designer fields of a VirtualCamera: "priority", "follow" and "lookAt" (objects of the same
// file, or null) and "followOffset" ([x, y, z]). The brain has none.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"

namespace engine {

class VirtualCamera : public Component {
    RW_COMPONENT("Engine.VirtualCamera")

    int priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    Object* follow() const { return follow_.get(); }
    void SetFollow(Object* target) { follow_ = Ref<Object>(target); }
    Object* lookAt() const { return look_at_.get(); }
    void SetLookAt(Object* target) { look_at_ = Ref<Object>(target); }
    const glm::vec3& followOffset() const { return follow_offset_; }
    void SetFollowOffset(const glm::vec3& offset) { follow_offset_ = offset; }

    // True while a brain has picked this camera.
    bool isLive() const { return live_; }
    uint64_t activationStamp() const { return activation_stamp_; }

    glm::vec3 statePosition() const { return state_position_; }
    glm::quat stateRotation() const { return state_rotation_; }
    // Render-module step: works out the placement (and moves a following camera).
    void UpdateState();

    void OnActivated() override;
    void OnDeactivated() override;
    void RemapRefs(const RefRemapper& remapper) override;

private:
    friend class CameraBrain;
    int priority_ = 10;
    Ref<Object> follow_;
    Ref<Object> look_at_;
    glm::vec3 follow_offset_{0.0f, 0.0f, -10.0f};
    uint64_t activation_stamp_ = 0;
    bool live_ = false;
    glm::vec3 state_position_{0.0f};
    glm::quat state_rotation_{1.0f, 0.0f, 0.0f, 0.0f};

public:
    RW_KEYED_FIELD_TABLE(VirtualCamera, void, RW_FIELD_KEY(VirtualCamera, "priority", priority_),
                         RW_FIELD_KEY(VirtualCamera, "follow", follow_),
                         RW_FIELD_KEY(VirtualCamera, "lookAt", look_at_),
                         RW_FIELD_KEY(VirtualCamera, "followOffset", follow_offset_))
};

class CameraBrain : public Component {
    RW_COMPONENT("Engine.CameraBrain")
    CameraBrain() = default;
    CameraBrain(const CameraBrain& other) : Component(other) {}

    VirtualCamera* activeVirtualCamera() const { return active_.get(); }
    Event<VirtualCamera*, VirtualCamera*>& cameraActivated() { return camera_activated_; }

    // Render-module step: picks the live virtual camera and places this transform.
    void UpdateBrain();

    void OnActivated() override;
    void OnDeactivated() override;

private:
    Ref<VirtualCamera> active_;
    Event<VirtualCamera*, VirtualCamera*> camera_activated_;
};

}  // namespace engine
