/*
 * Turns elapsed time into a distance along the parent's spline and writes the sample found there
 * as the object's local pose, with OnCreated looking the spline up once for OnFrame.
 */
#include "game/spline_object_placement.h"

#include <cmath>

#include "engine/base/euler.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"

namespace Qorv_Rillwright::Scripts {

void SplineObjectPlacement::OnCreated() {
    engine::Transform* parent = transform().parent();
    _spline = parent != nullptr ? parent->gameObject().GetComponent<engine::SplinePath>() : nullptr;
    if (_spline) return;
    engine::Log::Error("SplineObjectPlacement on '" + gameObject().name() +
                       "': its parent has no SplinePath; the component is switched off");
    SetEnabled(false);
}

void SplineObjectPlacement::OnFrame() {
    const engine::SplinePath* spline = _spline.get();
    if (spline == nullptr) return;
    // Wrapping keeps the overshoot: 0.95 plus a frame of 0.1 s gives 0.05, not 0.
    _time = std::fmod(_time + engine::Time::deltaTime(), 1.0f);
    const float length = spline->Length();
    // Runs from the full length down to 0: with length 10 and time 0.25 the distance is 10 - 2.5 =
    // 7.5.
    const float distance = length + engine::math::Clamp01(_time) * (0.0f - length);
    const engine::SplineSample sample = spline->Evaluate(distance);
    transform().SetLocalPosition(
        sample.position + engine::math::LookRotation(sample.tangent, sample.up) * _offsetPos);
    transform().SetLocalRotation(sample.rotation * engine::EulerDegreesToQuat(_offsetRot));
}

}  // namespace Qorv_Rillwright::Scripts
