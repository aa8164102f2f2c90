/*
 * Switches the whole owning object off from its own start callback, without destroying it.
 */
#include "core/helpers/qorv_disable_on_start.h"

#include "engine/base/object.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities {

void QorvDisableOnStart::OnStarted() {
    gameObject().SetActive(false);
}

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
