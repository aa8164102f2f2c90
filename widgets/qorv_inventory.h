#pragma once
// A capped inventory shown as a grid of cells, always ordered by rarity, rarest first.
//
// - AddItems(item): false when countGrid items are already held. Otherwise a copy of the item
//   asset is made (the inventory holds copies only), a cell is built from prefabGrid under
//   contentInventory and initialised, the copy is initialised with the inventory and the cell,
//   appended and the list re-sorted; true.
// - AddItems(items): all or nothing: false (nothing created) when they would exceed countGrid,
//   else each is added in list order; an empty list gives true.
// - A missing item, a missing cell template or a template without a QorvItemUI is refused with
//   one error line and false, leaving nothing behind.
// - SortList(): a stable sort by rarity, highest first; then each cell is moved to its item's
//   position among its siblings.
// - HideTools(card, hide): moves the tools panel (objectTools, when set) to the card's local x and
//   y (its layout rectangle's anchored position when it has one) and shows or hides it.
// Items are never removed. When the inventory goes away its cells forget it.
#include <memory>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/transform_ref.h"
#include "widgets/qorv_item.h"

class QorvInventory {
public:
    QorvInventory(engine::Transform* content, engine::Object* prefab, int count);
    QorvInventory(engine::Transform* content, engine::Object* prefab, int count,
                  engine::Object* tools);
    ~QorvInventory();
    QorvInventory(const QorvInventory&) = delete;
    QorvInventory& operator=(const QorvInventory&) = delete;

    int countGrid = 0;
    engine::TransformRef contentInventory;
    engine::Ref<engine::Object> prefabGrid;
    std::vector<std::unique_ptr<QorvItem>> myItems;
    engine::Ref<engine::Object> objectTools;

    bool AddItems(const QorvItem* item);
    bool AddItems(const std::vector<const QorvItem*>& items);
    int GetSizeInventory() const { return static_cast<int>(myItems.size()); }
    // A new cell under contentInventory, initialised with this inventory; none (with an error
    // line) when the template is missing or carries no QorvItemUI.
    QorvItemUI* CreateCell();
    void SortList();
    void HideTools(QorvItemUI* itemUI, bool hide);
};
