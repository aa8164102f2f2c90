#pragma once
// The user-settings list: one row per setup, built once when the component first starts (inside
// a UI window, when the window is first shown).
//
// LoadListSetup(): nothing while the user-settings singleton has no instance (it never creates
// one) or has no settings asset; otherwise CreateElement for each setup in list order.
// CreateElement(setup): instantiates prefabSetupElement as a child of contentMenuSetup and
// initialises the row's QorvElementUserSetup with the setup. Without a row template or a content
// transform one error line and no row; a template without a QorvElementUserSetup gives one error
// line and its copy is removed again.
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "engine/events/bindable_ops.h"
#include "shell/user_settings/qorv_user_game_settings_so.h"
#include "shell/user_settings/qorv_user_game_setup.h"

namespace Qorv::QorvCore {

class QorvSettingsUi : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.QorvSettingsUi")

    engine::Ref<engine::Object> prefabSetupElement;
    engine::TransformRef contentMenuSetup;

    void LoadListSetup();
    void CreateElement(QorvUserGameSetup& setup);

    RW_FIELDS(QorvSettingsUi, prefabSetupElement, contentMenuSetup)

protected:
    void OnStarted() override;

private:
    // The asset whose setups are being built (rows watch it).
    engine::Ref<QorvUserGameSettingsSo> building_;
};

}  // namespace Qorv::QorvCore
