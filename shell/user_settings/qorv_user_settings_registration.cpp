/*
 * Makes the user-settings classes known to the engine, in the order asset, components, bindable
 * operations. Designer data can name these types only after this has run.
 */
#include "shell/user_settings/qorv_user_settings_registration.h"

#include "engine/data/component_types.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "shell/user_settings/qorv_element_user_setup.h"
#include "shell/user_settings/qorv_on_off_ui.h"
#include "shell/user_settings/qorv_settings_ui.h"
#include "shell/user_settings/qorv_show_hide_canvas_group.h"
#include "shell/user_settings/qorv_ui_toggle.h"
#include "shell/user_settings/qorv_user_game_settings_so.h"
#include "shell/user_settings/qorv_uses_game_settings.h"

namespace Qorv::QorvCore {

void RegisterUserSettingsTypes() {
    using Scripts::QorvUi::QorvOnOffUi;
    using Scripts::QorvUi::QorvShowHideCanvasGroup;
    // QorvUserGameSetup has no entry of its own: it is not an asset or a component but a plain
    // value held in this asset's setups list.
    engine::RegisterFieldAssetType<QorvUserGameSettingsSo>();
    engine::ComponentTypes::Register<QorvUsesGameSettings>("QorvUsesGameSettings");
    engine::ComponentTypes::Register<QorvSettingsUi>("QorvSettingsUi");
    engine::ComponentTypes::Register<QorvElementUserSetup>("QorvElementUserSetup");
    engine::ComponentTypes::Register<QorvUiToggle>("QorvUiToggle");
    engine::ComponentTypes::Register<QorvOnOffUi>("QorvOnOffUi");
    engine::ComponentTypes::Register<QorvShowHideCanvasGroup>("QorvShowHideCanvasGroup");
    // QorvSettingsUi and QorvElementUserSetup declare no bindable operations and so are absent
    // here; adding an RW_BINDABLE list to one of them calls for a line in this group too.
    engine::BindableOps::Register<QorvUiToggle>();
    engine::BindableOps::Register<QorvOnOffUi>();
    engine::BindableOps::Register<QorvShowHideCanvasGroup>();
}

}  // namespace Qorv::QorvCore
