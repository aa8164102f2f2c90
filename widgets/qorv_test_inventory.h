#pragma once
// A test component that fills a 30-cell weapon inventory from the keyboard.
// - OnStarted: builds the tools panel from panelTools under toolsContent (hidden), creates the
//   inventory over content and prefab with that panel, and opens tab 0 of both tab bars.
// - OnFrame: each time S goes down, adds one of testItems picked at random (an empty list, or a
//   missing asset in it, adds nothing).
// - OpenTabTypeInv(id) / OpenLoadoutTabs(id) (designer-bound): open tab `id` of inventoryTabs /
//   inventoryLoadoutTabs.
// - HideTools(cell, hide): moves the tools panel to the cell's local position and shows or
//   hides it.
#include <vector>

#include "engine/base/component.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "engine/events/bindable_ops.h"
#include "shell/tabs/qorv_tab_bar.h"
#include "widgets/qorv_inventory.h"
#include "widgets/qorv_runtime_owned.h"
#include "widgets/qorv_ui_item_weapons.h"

class QorvTestInventory : public engine::Component {
    RW_COMPONENT("QorvTestInventory")

    static constexpr int kCells = 30;

    QorvRuntimeOwned<QorvInventory> inventoryWeapons;
    engine::TransformRef content;
    engine::Ref<engine::Object> prefab;
    std::vector<engine::Ref<QorvItem>> testItems;
    engine::Ref<engine::Object> panelTools;
    engine::TransformRef toolsContent;
    Qorv::QorvCore::QorvTabBar inventoryTabs;
    Qorv::QorvCore::QorvTabBar inventoryLoadoutTabs;
    engine::Ref<engine::Object> spawnPanelTools;

    void OnStarted() override;
    void OnFrame() override;
    void OpenTabTypeInv(int id);
    void OpenLoadoutTabs(int id);
    void HideTools(QorvUiItemWeapons* cell, bool hide);

    RW_FIELDS(QorvTestInventory, content, prefab, testItems, panelTools, toolsContent,
              inventoryTabs, inventoryLoadoutTabs)
    RW_BINDABLE(QorvTestInventory, OpenTabTypeInv, OpenLoadoutTabs)
};
