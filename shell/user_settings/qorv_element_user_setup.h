#pragma once
// One row of the user-settings list: a label and a sprite toggle bound to one setup.
//
// InitElement(setup, owner), in this order: the label shows the setup's Name; the toggle is set to
// the setup's state (its event fires before the row listens, so the setup is not written again);
// the engine log gets "Кнопка настроек получачила значение True|False"; the row keeps the setup;
// the row starts listening, so a toggle change calls the setup's SetState.
// While the row is hidden it does not listen: OnDeactivated removes every run-time listener of
// the toggle's event (designer-set ones stay) and OnActivated adds the row's one back, so each
// shown period holds exactly one.
// `owner`, when given, is the asset holding the setup: once it is destroyed the row has no setup.
// Without one the caller keeps the setup alive for as long as the row lives.
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/ui/text.h"
#include "shell/user_settings/qorv_ui_toggle.h"
#include "shell/user_settings/qorv_user_game_settings_so.h"
#include "shell/user_settings/qorv_user_game_setup.h"

namespace Qorv::QorvCore {

class QorvElementUserSetup : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.QorvElementUserSetup")

    engine::Ref<engine::TextLabel> nameSetup;
    engine::Ref<QorvUiToggle> toggle;

    void InitElement(QorvUserGameSetup& setup, QorvUserGameSettingsSo* owner = nullptr);
    // The row's setup, or none before InitElement (or once its asset is gone).
    QorvUserGameSetup* currentSetup() const;

    RW_FIELDS(QorvElementUserSetup, nameSetup, toggle)

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void Listen();

    QorvUserGameSetup* current_setup_ = nullptr;
    engine::Ref<QorvUserGameSettingsSo> owner_;
    bool owned_ = false;
};

}  // namespace Qorv::QorvCore
