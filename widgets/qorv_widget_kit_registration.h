#pragma once
// Registers the widget kit's designer types, once, from the start-up table (before any designer
// data loads):
// - asset types "QorvItemWeapon" and "QorvChest";
// - components QorvUiItemWeapons, QorvTestInventory, QorvChestUI, QorvTestOpeningChest and
//   QorvObjectTImer (their full names are their class names);
// - bindable operations: Click and OpenPanelDown (weapon card), OpenTabTypeInv(int) and
//   OpenLoadoutTabs(int) (inventory test), Click (chest cell).
void RegisterWidgetKitTypes();
