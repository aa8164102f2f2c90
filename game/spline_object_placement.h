#pragma once
// Moves its object along the spline of its parent (a SplinePath on the parent object), from the
// spline's end to its start once per second, over and over, with an offset.
//
// - OnCreated: keeps the parent's SplinePath. Without a parent, or without a SplinePath on it,
//   the component is disabled with one error line (it would find nothing to follow every frame).
// - OnFrame: the pass time grows by the frame time and wraps at 1 s; the sample at distance
//   L x (1 - time) (L the spline's length) gives the local position, sample position + the
//   rotation looking along the sample's tangent with its up, applied to "_offsetPos", and the
//   local rotation, the sample's rotation x "_offsetRot" (Euler degrees).
// Designer fields: "_offsetRot", "_offsetPos".
#include <glm/vec3.hpp>

#include "engine/anim/spline_path.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"

namespace Qorv_Rillwright::Scripts {

class SplineObjectPlacement : public engine::Component {
    RW_COMPONENT("Qorv_Rillwright.Scripts.SplineObjectPlacement")

    void OnCreated() override;
    void OnFrame() override;

    float time() const { return _time; }
    engine::SplinePath* spline() const { return _spline.get(); }

    glm::vec3 _offsetRot{0.0f};
    glm::vec3 _offsetPos{0.0f};

private:
    engine::Ref<engine::SplinePath> _spline;
    float _time = 0.0f;

public:
    RW_FIELDS(SplineObjectPlacement, _offsetRot, _offsetPos)
};

}  // namespace Qorv_Rillwright::Scripts
