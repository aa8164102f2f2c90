/*
 * Wires a weapon inventory to test input: OnStarted builds the tools panel and the inventory, then
 * OnFrame feeds it items on a key press. The tab methods only forward to the two tab bars.
 */
#include "widgets/qorv_test_inventory.h"

#include "engine/base/world.h"
#include "engine/input/input.h"
#include "engine/math/random.h"

void QorvTestInventory::OnStarted() {
    if (engine::Object* panel = panelTools.get()) {
        spawnPanelTools = engine::Instantiate(*panel, toolsContent.get());
        spawnPanelTools->SetActive(false);
    }
    // Comes after the panel is built because the inventory is handed its pointer here; without a
    // panelTools template that pointer is null.
    inventoryWeapons.Emplace(content.get(), prefab.get(), kCells, spawnPanelTools.get());
    inventoryTabs.OpenTab(0);
    inventoryLoadoutTabs.OpenTab(0);
}

void QorvTestInventory::OnFrame() {
    if (!inventoryWeapons || !engine::Input::GetKeyDown(engine::KeyCode::S)) return;
    if (testItems.empty()) return;
    const int index = engine::Random::Default().Range(0, static_cast<int>(testItems.size()));
    inventoryWeapons->AddItems(testItems[index].get());
}

void QorvTestInventory::OpenTabTypeInv(int id) {
    inventoryTabs.OpenTab(id);
}

void QorvTestInventory::OpenLoadoutTabs(int id) {
    inventoryLoadoutTabs.OpenTab(id);
}

void QorvTestInventory::HideTools(QorvUiItemWeapons* cell, bool hide) {
    engine::Object* panel = spawnPanelTools.get();
    if (!panel || !cell) return;
    // Local positions are relative to each parent, so the panel lands on the cell only if both
    // parents share the same frame.
    panel->transform().SetLocalPosition(cell->transform().localPosition());
    panel->SetActive(hide);
}
