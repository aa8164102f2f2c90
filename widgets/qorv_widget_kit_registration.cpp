/*
 * Makes the widget kit's types known to the engine in three groups: field assets, components and
 * bindable operations.
 */
#include "widgets/qorv_widget_kit_registration.h"

#include "engine/data/component_types.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "widgets/qorv_chest.h"
#include "widgets/qorv_chest_ui.h"
#include "widgets/qorv_item_weapon.h"
#include "widgets/qorv_object_timer.h"
#include "widgets/qorv_test_inventory.h"
#include "widgets/qorv_test_opening_chest.h"
#include "widgets/qorv_ui_item_weapons.h"

void RegisterWidgetKitTypes() {
    engine::RegisterFieldAssetType<QorvItemWeapon>();
    engine::RegisterFieldAssetType<QorvChest>();
    // Components are registered by class; QorvItemWeapon above is the asset type,
    // QorvUiItemWeapons the card component.
    engine::ComponentTypes::Register<QorvUiItemWeapons>();
    engine::ComponentTypes::Register<QorvTestInventory>();
    engine::ComponentTypes::Register<QorvChestUI>();
    engine::ComponentTypes::Register<QorvTestOpeningChest>();
    engine::ComponentTypes::Register<QorvObjectTImer>();
    // These three classes are also registered as components above; QorvTestOpeningChest and
    // QorvObjectTImer register no bindable operations.
    engine::BindableOps::Register<QorvUiItemWeapons>();
    engine::BindableOps::Register<QorvTestInventory>();
    engine::BindableOps::Register<QorvChestUI>();
}
