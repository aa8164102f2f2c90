/*
 * Copies the shared font to the label once, at start; a fontAsset changed later does not reach
 * labels that have already started.
 */
#include "shell/ui/qorv_ui_text.h"

#include "engine/base/object.h"
#include "engine/ui/text.h"
#include "shell/ui/qorv_ui_manager.h"

namespace Qorv::QorvCore {

void QorvUIText::OnStarted() {
    auto* label = gameObject().GetComponent<engine::TextLabel>();
    if (!label || !QorvUiManager::HasInstance()) return;
    // The result is still tested for null although HasInstance has just agreed.
    QorvUiManager* manager = QorvUiManager::Instance();
    QorvUiManagerSettings* settings = manager ? manager->settings() : nullptr;
    if (!settings || !settings->fontAsset) return;
    label->SetFont(settings->fontAsset.get());
}

}  // namespace Qorv::QorvCore
