#pragma once
// The weapon card: a grid cell showing combat power, level, rarity colours and stars.
// - SetCp(cp): cpValue shows "{0}" with cp; SetLevelValue(level): levelValue shows "lvl {0}".
// - SetColorRare(rare): tints rareImageLevel, then rareImageBack (throws std::out_of_range for
//   a rarity outside the enumeration).
// - SetCountStars(count): star i (from 0) is active exactly when i <= count.
// - SetStateButtonUpgradeInfo(hide): buttonUpgradeInfo is active exactly when `hide` is true.
// - Click() / OpenPanelDown() (designers bind Click to the card): the card selected before (one
//   for the whole application; a destroyed card counts as none) has its own inventory's tools
//   panel hidden, then this card's inventory shows its tools panel at this card and this card
//   becomes the selected one.
// Missing labels, images or stars are skipped. Bindable operations: Click, OpenPanelDown.
#include <vector>

#include "engine/base/object.h"
#include "engine/events/bindable_ops.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "widgets/qorv_item.h"

class QorvUiItemWeapons : public QorvItemUI {
    RW_COMPONENT("QorvUiItemWeapons")

    std::vector<engine::Ref<engine::Object>> stars;
    engine::Ref<engine::Text> cpValue;
    engine::Ref<engine::Text> levelValue;
    engine::Ref<engine::Object> buttonUpgradeInfo;
    engine::Ref<engine::Image> rareImageBack;
    engine::Ref<engine::Image> rareImageLevel;
    engine::Ref<engine::Object> panelDown;
    engine::Ref<engine::Canvas> itemsCanvas;
    engine::Ref<engine::Canvas> panelCanvas;

    // The selected card of the whole application, or none.
    static QorvUiItemWeapons* SelectedItems();
    static void SetSelectedItems(QorvUiItemWeapons* card);

    void SetCp(int cp);
    void SetLevelValue(int level);
    void SetColorRare(Rare rare);
    void SetCountStars(int count);
    void SetStateButtonUpgradeInfo(bool hide);
    void Click() override;
    void OpenPanelDown();

    RW_FIELDS_BASE(QorvUiItemWeapons, QorvItemUI, stars, cpValue, levelValue, buttonUpgradeInfo,
                   rareImageBack, rareImageLevel, panelDown, itemsCanvas, panelCanvas)
    RW_BINDABLE(QorvUiItemWeapons, Click, OpenPanelDown)
};
