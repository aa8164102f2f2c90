/*
 * Makes the window classes known to the engine under the names designer data uses: field assets
 * first, then components, then bindable operations. Assets are registered by type alone, while
 * each component also passes a short name.
 */
#include "shell/ui/qorv_ui_registration.h"

#include "engine/data/component_types.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "shell/ui/qorv_custom_ui_elements.h"
#include "shell/ui/qorv_ui_element.h"
#include "shell/ui/qorv_ui_manager.h"
#include "shell/ui/qorv_ui_manager_settings.h"
#include "shell/ui/qorv_ui_text.h"
#include "shell/ui/qorv_ui_window.h"
#include "shell/ui/qorv_ui_window_group.h"
#include "shell/ui/qorv_ui_window_review.h"

namespace Qorv::QorvCore {

void RegisterUiManagerTypes() {
    using ::Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvUi::QorvUiElement;
    engine::RegisterFieldAssetType<QorvUiWindow>();
    engine::RegisterFieldAssetType<QorvUiWindowGroup>();
    engine::RegisterFieldAssetType<QorvUiManagerSettings>();
    engine::ComponentTypes::Register<QorvUiManager>("QorvUiManager");
    engine::ComponentTypes::Register<QorvUiElement>("QorvUiElement");
    engine::ComponentTypes::Register<QorvUIText>("QorvUIText");
    engine::ComponentTypes::Register<QorvCustomUiElements>("QorvCustomUiElements");
    engine::ComponentTypes::Register<QorvUiWindowReview>("QorvUiWindowReview");
    // A class with bindable operations needs an entry here besides its asset or component entry
    // above: QorvUiWindowGroup, for one, stands in both places. A class that gains an RW_BINDABLE
    // list has to be added.
    engine::BindableOps::Register<QorvUiWindowGroup>();
    engine::BindableOps::Register<QorvUiManagerSettings>();
    engine::BindableOps::Register<QorvUiWindowReview>();
}

}  // namespace Qorv::QorvCore
