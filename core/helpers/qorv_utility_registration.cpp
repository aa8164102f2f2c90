/*
 * Ties three utility component classes to designer names; each string is separate from its class,
 * so renaming the class leaves the registered short name as it was.
 */
#include "core/helpers/qorv_utility_registration.h"

#include "core/helpers/qorv_destroy_on_start.h"
#include "core/helpers/qorv_disable_on_start.h"
#include "core/helpers/qorv_fps.h"
#include "engine/data/component_types.h"

namespace Qorv::QorvCore {

void RegisterCoreUtilityTypes() {
    using namespace Scripts::QorvUtilities;
    engine::ComponentTypes::Register<QorvDestroyOnStart>("QorvDestroyOnStart");
    engine::ComponentTypes::Register<QorvDisableOnStart>("QorvDisableOnStart");
    engine::ComponentTypes::Register<QorvFps>("QorvFps");
}

}  // namespace Qorv::QorvCore
