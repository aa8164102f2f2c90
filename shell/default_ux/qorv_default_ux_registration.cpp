/*
 * Makes the settings asset and the component known to the engine, then exposes the operations of
 * both to designer bindings; it keeps no state of its own between calls.
 */
#include "shell/default_ux/qorv_default_ux_registration.h"

#include "engine/data/component_types.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "shell/default_ux/qorv_default_ux.h"
#include "shell/default_ux/qorv_default_ux_settings.h"

namespace QorvDefaultUX::Scripts {

void RegisterDefaultUxTypes() {
    engine::RegisterFieldAssetType<QorvDefaultUxSettings>();
    engine::ComponentTypes::Register<QorvDefaultUx>("QorvDefaultUx");
    engine::BindableOps::Register<QorvDefaultUxSettings>();
    engine::BindableOps::Register<QorvDefaultUx>();
}

}  // namespace QorvDefaultUX::Scripts
