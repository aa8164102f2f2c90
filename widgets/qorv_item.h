#pragma once
// Items of an inventory and their grid cells.
//
// QorvItem is a designer item asset (abstract). An inventory never holds the asset itself but a
// copy made with Clone(); Init(inventory, ui) tells the copy where it is held and shown, and
// SetSiblingIndex(i) moves its cell's transform to place i among its siblings.
//
// QorvItemUI is a grid cell (abstract component): Init(inventory) remembers the inventory that
// built it (cleared when that inventory goes away), SetIcons shows a sprite in its `icons`
// image, Click() is what a tap does. GetColorRare(rare) gives the rarity colour:
//   Common (0.49, 0.54, 0.57, 1), Rare (0.10, 0.24, 0.53, 1), Epic (0.35, 0.07, 0.55, 1),
//   Legendary (0.57, 0.19, 0.51, 1); any other value throws std::out_of_range naming "rare".
#include <memory>

#include "engine/base/asset.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "widgets/qorv_item_types.h"

class QorvInventory;
class QorvItemUI;

class QorvItem : public engine::Asset {
public:
    engine::Ref<engine::Sprite> icons;
    Rare rare = Rare::Common;
    // Where the copy is held and shown; none on the designer asset itself.
    QorvInventory* CurrentInventory = nullptr;
    engine::Ref<QorvItemUI> CurrentUi;

    // An independent copy of this item (a new object with the same designer fields).
    virtual std::unique_ptr<QorvItem> Clone() const = 0;

    virtual void Init(QorvInventory* inventory, QorvItemUI* ui);
    virtual void SetSiblingIndex(int index);

    RW_FIELD_TABLE(QorvItem, icons, rare)
};

class QorvItemUI : public engine::Component {
    RW_COMPONENT("QorvItemUI")

    engine::Ref<engine::Image> icons;
    QorvInventory* CurrentInventory = nullptr;

    virtual void Init(QorvInventory* inventory);
    virtual void Click() = 0;

    void SetIcons(engine::Sprite* icon);
    static engine::Color GetColorRare(Rare rare);

    RW_FIELD_TABLE(QorvItemUI, icons)
};
