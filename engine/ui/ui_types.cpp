/*
 * Registers the UI components under their short names, the bindable operations of two of them, and
 * the loader for font assets.
 */
#include "engine/ui/ui_types.h"

#include "engine/base/asset.h"
#include "engine/data/component_types.h"
#include "engine/events/bindable_ops.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {

void RegisterUiTypes() {
    ComponentTypes::Register<RectTransform>("RectTransform");
    ComponentTypes::Register<Canvas>("Canvas");
    ComponentTypes::Register<CanvasGroup>("CanvasGroup");
    ComponentTypes::Register<Image>("Image");
    ComponentTypes::Register<Text>("Text");
    ComponentTypes::Register<Button>("Button");
    ComponentTypes::Register<Toggle>("Toggle");
    ComponentTypes::Register<ToggleGroup>("ToggleGroup");
    ComponentTypes::Register<EventSystem>("EventSystem");
    // Only these two have their operations registered here; Toggle lists its own in its
    // RW_BINDABLE line.
    BindableOps::Register<Button>();
    BindableOps::Register<Toggle>();
    // The resolver goes unused because a font asset is built from its description alone. The
    // result is returned as an owning pointer to the base Asset.
    AssetTypes::Register(std::string(FontAsset::kAssetType),
                         [](const nlohmann::json& description, AssetResolver&) {
                             return std::unique_ptr<Asset>(FontAsset::FromDescription(description));
                         });
}

}  // namespace engine
