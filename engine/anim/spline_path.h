#pragma once
// A spline on a scene object, for designer-placed paths that props follow.
//
// The spline's points are in the object's local space (engine/math/spline.h holds the shape,
// the distance mapping and the sample frame). Length() and Evaluate() forward to it, in local
// space; EvaluateWorld() gives the same sample through the object's transform (position through
// the full transform, tangent and up turned by its rotation, rotation = the object's world
// rotation times the sample's). A new path has no points: length 0, samples at the origin.
//
// Designer field: "spline" ({"closed": false, "points": [[x, y, z], ...]}).
#include "engine/base/component.h"
#include "engine/data/fields.h"
#include "engine/math/spline.h"

namespace engine {

class SplinePath : public Component {
    RW_COMPONENT("Engine.SplinePath")

    const Spline& spline() const { return spline_; }
    void SetSpline(Spline spline) { spline_ = std::move(spline); }

    float Length() const { return spline_.Length(); }
    SplineSample Evaluate(float distance) const { return spline_.Evaluate(distance); }
    SplineSample EvaluateWorld(float distance) const;

private:
    Spline spline_;

public:
    RW_KEYED_FIELD_TABLE(SplinePath, void, RW_FIELD_KEY(SplinePath, "spline", spline_))
};

}  // namespace engine
