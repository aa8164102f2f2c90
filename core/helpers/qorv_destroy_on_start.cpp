/*
 * Hands the whole owning object, not just this component, to engine::Destroy upon activation.
 */
#include "core/helpers/qorv_destroy_on_start.h"

#include "engine/base/object.h"
#include "engine/base/world.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities {

void QorvDestroyOnStart::OnActivated() {
    engine::Destroy(&gameObject());
}

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
