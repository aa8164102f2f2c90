/*
 * Works out where virtual cameras stand and lets a brain copy the best one's placement onto its
 * own transform. UpdateState has to run on the virtual cameras before UpdateBrain, which reads the
 * position and rotation stored there. Both kinds of component join the render module's lists while
 * active.
 */
#include "engine/render/virtual_camera.h"

#include "engine/base/transform.h"
#include "engine/base/world.h"
#include "engine/math/mathf.h"
#include "engine/render/render_module.h"

namespace engine {

void VirtualCamera::UpdateState() {
    Transform& own = transform();
    if (Object* target = follow_.get()) {
        state_position_ = target->transform().position() + follow_offset_;
        own.SetPosition(state_position_);
    } else {
        state_position_ = own.position();
    }
    if (Object* target = look_at_.get()) {
        // Measured from the position just stored, offset included: following and facing a target
        // at the origin with offset (0, 0, -10) looks along (0, 0, 10).
        const glm::vec3 direction = target->transform().position() - state_position_;
        state_rotation_ = math::LookRotation(direction);
    } else {
        state_rotation_ = own.rotation();
    }
}

void VirtualCamera::OnActivated() {
    RenderModule& module = Render::Module();
    activation_stamp_ = module.NextActivationStamp();
    module.virtualCameras().Add(this);
}

void VirtualCamera::OnDeactivated() {
    Render::Module().virtualCameras().Remove(this);
    live_ = false;
}

void VirtualCamera::RemapRefs(const RefRemapper& remapper) {
    RemapFields(*this, remapper);
}

void CameraBrain::UpdateBrain() {
    VirtualCamera* best = nullptr;
    Render::Module().virtualCameras().ForEachLive([&](VirtualCamera& vcam) {
        if (!vcam.isActiveAndEnabled()) return;
        if (!best || vcam.priority() > best->priority() ||
            (vcam.priority() == best->priority() &&
             vcam.activationStamp() > best->activationStamp()))
            best = &vcam;
    });
    VirtualCamera* previous = active_.get();
    if (best != previous) {
        if (previous) previous->live_ = false;
        active_ = Ref<VirtualCamera>(best);
        if (best) best->live_ = true;
        // Handlers may destroy this brain or the picked camera. The flags and active_ are
        // therefore settled before the event, and both objects are checked again through
        // references after it.
        const Ref<CameraBrain> self(this);
        const Ref<VirtualCamera> picked(best);
        camera_activated_.Raise(best, previous);
        if (!self) return;
        best = picked.get();
    }
    if (best) transform().SetPositionAndRotation(best->statePosition(), best->stateRotation());
}

void CameraBrain::OnActivated() {
    Render::Module().brains().Add(this);
}

void CameraBrain::OnDeactivated() {
    Render::Module().brains().Remove(this);
    if (VirtualCamera* vcam = active_.get()) vcam->live_ = false;
    // Forgetting the pick makes a reactivated brain raise the event again, with no previous
    // camera.
    active_ = nullptr;
}

}  // namespace engine
