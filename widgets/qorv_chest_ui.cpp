/*
 * Forwards taps on a cell to the chest stored by InitUI; passing null there clears the icon and
 * makes Click do nothing.
 */
#include "widgets/qorv_chest_ui.h"

void QorvChestUI::InitUI(QorvChest* chest) {
    if (engine::Image* image = icons.get()) image->SetSprite(chest ? chest->icons.get() : nullptr);
    currentChest = chest;
}

void QorvChestUI::SetTimer(const std::string& text) {
    if (engine::Text* label = timer.get()) label->SetText(text);
}

void QorvChestUI::Click() {
    if (QorvChest* chest = currentChest.get()) chest->Use();
}
