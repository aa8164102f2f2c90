/*
 * Empties a transform by queuing destruction while walking its child list, which the deferral
 * leaves unchanged during the loop.
 */
#include "core/helpers/qorv_transform_ex.h"

#include "engine/base/object.h"
#include "engine/base/world.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities {

engine::Transform& QorvTransformEx::Clear(engine::Transform& transform) {
    for (engine::Transform* child : transform.children())
        engine::Destroy(&child->gameObject());
    return transform;
}

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
