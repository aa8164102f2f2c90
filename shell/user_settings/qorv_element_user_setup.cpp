/*
 * Binds one settings row to its setup: InitElement fills the label and toggle, and Listen then
 * carries toggle changes back to the setup. Listen is also run on activation, where it adds
 * nothing until InitElement has given the row a setup.
 */
#include "shell/user_settings/qorv_element_user_setup.h"

#include "engine/base/log.h"

namespace Qorv::QorvCore {

void QorvElementUserSetup::InitElement(QorvUserGameSetup& setup, QorvUserGameSettingsSo* owner) {
    if (engine::TextLabel* label = nameSetup.get()) label->SetText(setup.Name);
    if (QorvUiToggle* t = toggle.get()) t->SetStateToggle(setup.state);
    engine::Log::Info(std::string("Кнопка настроек получачила значение ") +
                      (setup.state ? "True" : "False"));
    current_setup_ = &setup;
    owner_ = engine::Ref<QorvUserGameSettingsSo>(owner);
    // An empty owner_ could mean that no owner was given or that its asset is gone; this flag
    // tells currentSetup() which.
    owned_ = owner != nullptr;
    Listen();
}

QorvUserGameSetup* QorvElementUserSetup::currentSetup() const {
    if (owned_ && !owner_) return nullptr;
    return current_setup_;
}

void QorvElementUserSetup::Listen() {
    QorvUiToggle* t = toggle.get();
    if (!t || !currentSetup()) return;
    // The setup is looked up at each event, not captured.
    t->handleState.AddListener([row = engine::Ref<QorvElementUserSetup>(this)](const bool& value) {
        if (QorvElementUserSetup* self = row.get())
            if (QorvUserGameSetup* setup = self->currentSetup()) setup->SetState(value);
    });
}

void QorvElementUserSetup::OnActivated() {
    Listen();
}

void QorvElementUserSetup::OnDeactivated() {
    if (QorvUiToggle* t = toggle.get()) t->handleState.RemoveAllListeners();
}

}  // namespace Qorv::QorvCore
