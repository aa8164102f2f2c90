/*
 * Links item copies with their cells and supplies the cells' icon and rarity colour. The cell is
 * held by a reference that is checked before each move, while the inventory is a plain pointer.
 */
#include "widgets/qorv_item.h"

#include <stdexcept>

#include "engine/base/object.h"

void QorvItem::Init(QorvInventory* inventory, QorvItemUI* ui) {
    CurrentInventory = inventory;
    CurrentUi = ui;
}

void QorvItem::SetSiblingIndex(int index) {
    if (QorvItemUI* ui = CurrentUi.get()) ui->transform().SetSiblingIndex(index);
}

void QorvItemUI::Init(QorvInventory* inventory) {
    CurrentInventory = inventory;
}

void QorvItemUI::SetIcons(engine::Sprite* icon) {
    if (engine::Image* image = icons.get()) image->SetSprite(icon);
}

engine::Color QorvItemUI::GetColorRare(Rare rare) {
    switch (rare) {
        case Rare::Common: return {0.49f, 0.54f, 0.57f, 1.0f};
        case Rare::Rare: return {0.10f, 0.24f, 0.53f, 1.0f};
        case Rare::Epic: return {0.35f, 0.07f, 0.55f, 1.0f};
        case Rare::Legendary: return {0.57f, 0.19f, 0.51f, 1.0f};
    }
    // Reached only by a value cast from outside the four enumerators.
    throw std::out_of_range("rare");
}
