/*
 * Fills the weapon card's labels, tints and stars, and handles the tap that moves the tools panel
 * from one card to another. The selection is kept per World rather than per card or inventory, so
 * a tap in one inventory can close the panel of another.
 */
#include "widgets/qorv_ui_item_weapons.h"

#include "core/base/qorv_log.h"
#include "engine/base/world.h"
#include "widgets/qorv_inventory.h"
#include "widgets/qorv_text_format.h"

namespace {

struct SelectedCardState {
    engine::Ref<QorvUiItemWeapons> selected;
};

// Returns a reference so that the getter and the setter work on the same stored handle.
engine::Ref<QorvUiItemWeapons>& Selected() {
    return engine::World::Current().Statics<SelectedCardState>().selected;
}

}  // namespace

QorvUiItemWeapons* QorvUiItemWeapons::SelectedItems() {
    return Selected().get();
}

void QorvUiItemWeapons::SetSelectedItems(QorvUiItemWeapons* card) {
    Selected() = card;
}

void QorvUiItemWeapons::SetCp(int cp) {
    if (engine::Text* label = cpValue.get()) label->SetText(QorvFormat("{0}", {int64_t{cp}}));
}

void QorvUiItemWeapons::SetLevelValue(int level) {
    if (engine::Text* label = levelValue.get())
        label->SetText(QorvFormat("lvl {0}", {int64_t{level}}));
}

void QorvUiItemWeapons::SetColorRare(Rare rare) {
    // Looked up before either image is touched, so a rarity that throws leaves both tints as they
    // were.
    const engine::Color color = GetColorRare(rare);
    if (engine::Image* image = rareImageLevel.get()) image->SetColor(color);
    if (engine::Image* image = rareImageBack.get()) image->SetColor(color);
}

void QorvUiItemWeapons::SetCountStars(int count) {
    // With four stars, a count of 2 lights stars 0 to 2, and -1 lights none. The cast keeps the
    // comparison signed; as size_t, -1 would become huge and light them all.
    for (size_t i = 0; i < stars.size(); ++i)
        if (engine::Object* star = stars[i].get()) star->SetActive(static_cast<int>(i) <= count);
}

void QorvUiItemWeapons::SetStateButtonUpgradeInfo(bool hide) {
    if (engine::Object* button = buttonUpgradeInfo.get()) button->SetActive(hide);
}

void QorvUiItemWeapons::Click() {
    OpenPanelDown();
}

void QorvUiItemWeapons::OpenPanelDown() {
    Qorv::QorvCore::Scripts::Log::QorvLog::Log(gameObject().name(), "Click");
    // Hiding has to come before showing: two cards of one inventory share its panel, so the
    // reverse order would close the panel just opened. Tapping the selected card again hides and
    // reshows it, so it does not act as a toggle.
    if (QorvUiItemWeapons* previous = SelectedItems()) {
        // The previous card may sit in another inventory: hide that inventory's panel.
        if (previous->CurrentInventory) previous->CurrentInventory->HideTools(previous, false);
        SetSelectedItems(nullptr);
    }
    if (CurrentInventory) CurrentInventory->HideTools(this, true);
    // The card becomes selected even when it has no inventory and no panel was shown.
    SetSelectedItems(this);
}
