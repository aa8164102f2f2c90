#pragma once
// Scene-object helpers on transforms.
// Clear(transform): destroys the object of every direct child (carried out in the frame's
// destroy phase, so the children are still there until then) and returns `transform`.
#include "engine/base/transform.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities {

class QorvTransformEx {
public:
    static engine::Transform& Clear(engine::Transform& transform);
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
