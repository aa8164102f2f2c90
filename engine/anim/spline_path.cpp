/*
 * Turns a distance along a spline held in object space into a world-space sample.
 */
#include "engine/anim/spline_path.h"

#include <glm/geometric.hpp>

#include "engine/base/object.h"

namespace engine {

SplineSample SplinePath::EvaluateWorld(float distance) const {
    const SplineSample local = spline_.Evaluate(distance);
    const Transform& t = transform();
    const glm::quat turn = t.rotation();
    SplineSample world;
    world.position = t.TransformPoint(local.position);
    // Directions take only the rotation, so the object's position and scale do not alter them.
    world.tangent = turn * local.tangent;
    world.up = turn * local.up;
    world.rotation = turn * local.rotation;
    return world;
}

}  // namespace engine
