#pragma once
// Motion for a level prop without an animator: two curve-driven one-shot effects that designers
// start from sequences or events (bindable "Rescale" and "Jitter"). Several may run at once.
//
// - Rescale(): t runs from 0 to 1 at "_speedScale" per second (clamped); each frame the local
//   scale is the scale at the start times "_totalScale"(t); on the first frame with t above 0.3
//   the particle system on the same object (if any) plays, once. The last frame applied has
//   t = 1. Overlapping runs each start from the scale they find, so they can leave the prop at
//   another size.
// - Jitter(): t runs the same way at "_speedJitter" per second; each frame the world position is
//   (x at the start, "_jitterCurve"(t), z at the start): the curve gives the absolute height.
// Designer fields: "_totalScale", "_speedScale", "_jitterCurve", "_speedJitter",
// "_sphereColliders" (not read).
#include <vector>

#include "engine/async/routine.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/events/bindable_ops.h"
#include "engine/math/curve.h"
#include "engine/physics/collider.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

class AnimationObject : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.InteractionObjects.AnimationObject")

    static constexpr float kParticleThreshold = 0.3f;

    void Rescale();
    void Jitter();
    engine::Routine RescaleRoutine();
    engine::Routine JitterRoutine();

    engine::AnimationCurve _totalScale = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    float _speedScale = 1.0f;
    engine::AnimationCurve _jitterCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    float _speedJitter = 1.0f;
    std::vector<engine::Ref<engine::SphereCollider>> _sphereColliders;

    RW_FIELDS(AnimationObject, _totalScale, _speedScale, _jitterCurve, _speedJitter,
              _sphereColliders)
    RW_BINDABLE(AnimationObject, Rescale, Jitter)
};

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
