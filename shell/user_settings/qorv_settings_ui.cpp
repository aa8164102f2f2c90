/*
 * Fills the settings list at start by walking the setups of the user-settings asset and making one
 * row object for each. LoadListSetup keeps the asset in building_ while it runs, and CreateElement
 * passes it to the row as owner.
 */
#include "shell/user_settings/qorv_settings_ui.h"

#include "engine/base/log.h"
#include "engine/base/world.h"
#include "shell/user_settings/qorv_element_user_setup.h"
#include "shell/user_settings/qorv_uses_game_settings.h"

namespace Qorv::QorvCore {

void QorvSettingsUi::OnStarted() {
    LoadListSetup();
}

void QorvSettingsUi::LoadListSetup() {
    if (!QorvUsesGameSettings::HasInstance()) return;
    QorvUsesGameSettings* service = QorvUsesGameSettings::Instance();
    QorvUserGameSettingsSo* settings = service ? service->gameSettingsSo.get() : nullptr;
    if (!settings) return;
    // Set only during this loop: a CreateElement call from elsewhere gives its row no owner, so
    // that caller must keep the setup alive.
    building_ = engine::Ref<QorvUserGameSettingsSo>(settings);
    for (size_t i = 0; i < settings->setups.size() && building_; ++i)
        CreateElement(settings->setups[i]);
    building_ = {};
}

void QorvSettingsUi::CreateElement(QorvUserGameSetup& setup) {
    engine::Object* prefab = prefabSetupElement.get();
    engine::Transform* content = contentMenuSetup.get();
    if (!prefab || !content) {
        // With both references missing, the message names only prefabSetupElement.
        engine::Log::Error("QorvSettingsUi on \"" + gameObject().name() + "\": no " +
                           (prefab ? "contentMenuSetup" : "prefabSetupElement") +
                           ", so the row of \"" + setup.Name + "\" is not built");
        return;
    }
    engine::Object* row = engine::Instantiate(*prefab, content);
    auto* element = row ? row->GetComponent<QorvElementUserSetup>() : nullptr;
    if (!element) {
        engine::Log::Error("QorvSettingsUi: the row template \"" + prefab->name() +
                           "\" has no QorvElementUserSetup");
        // Without this, a copy that shows no setup would stay in the list.
        if (row) engine::DestroyImmediate(row);
        return;
    }
    element->InitElement(setup, building_.get());
}

}  // namespace Qorv::QorvCore
