/*
 * Holds copies of items up to a cap and pairs each with a cell in the grid. AddItems clones the
 * item, gets a cell from CreateCell, joins the two with Init and calls SortList, which lines the
 * cells up with myItems. The list owns the items; cells are reached through handles and point back
 * through CurrentInventory until the destructor clears it.
 */
#include "widgets/qorv_inventory.h"

#include <algorithm>

#include "core/base/qorv_log.h"
#include "engine/base/world.h"
#include "engine/ui/rect_transform.h"

namespace {

using Qorv::QorvCore::Scripts::Log::QorvLog;
constexpr std::string_view kLogSystem = "QorvInventory";

}  // namespace

QorvInventory::QorvInventory(engine::Transform* content, engine::Object* prefab, int count)
    : QorvInventory(content, prefab, count, nullptr) {}

QorvInventory::QorvInventory(engine::Transform* content, engine::Object* prefab, int count,
                             engine::Object* tools)
    : countGrid(count), contentInventory(content), prefabGrid(prefab), objectTools(tools) {}

QorvInventory::~QorvInventory() {
    for (auto& item : myItems)
        if (QorvItemUI* ui = item->CurrentUi.get())
            if (ui->CurrentInventory == this) ui->CurrentInventory = nullptr;
}

bool QorvInventory::AddItems(const QorvItem* item) {
    if (GetSizeInventory() >= countGrid) return false;
    if (!item) {
        QorvLog::LogError(kLogSystem, "cannot add a missing item");
        return false;
    }
    std::unique_ptr<QorvItem> copy = item->Clone();
    QorvItemUI* cell = CreateCell();
    if (!cell) return false;
    // A handle, not the bare pointer, because the cell may be destroyed before Init throws.
    engine::Ref<QorvItemUI> cell_ref(cell);
    try {
        copy->Init(this, cell);
    } catch (...) {
        // A cell whose item could not be shown must not stay behind in the grid.
        if (QorvItemUI* built = cell_ref.get()) engine::DestroyImmediate(&built->gameObject());
        throw;
    }
    // Reached only when Init succeeded, so a throw leaves myItems as it was and frees the copy.
    myItems.push_back(std::move(copy));
    SortList();
    return true;
}

bool QorvInventory::AddItems(const std::vector<const QorvItem*>& items) {
    // The sum is taken in 64 bits so that a long list cannot wrap it. With 3 held and a cap of 5,
    // a list of 3 gives 6 and is refused whole.
    if (GetSizeInventory() + static_cast<int64_t>(items.size()) > countGrid) return false;
    if (std::find(items.begin(), items.end(), nullptr) != items.end()) {
        QorvLog::LogError(kLogSystem, "cannot add a list holding a missing item");
        return false;
    }
    for (const QorvItem* item : items)
        if (!AddItems(item)) return false;
    return true;
}

QorvItemUI* QorvInventory::CreateCell() {
    engine::Object* prefab = prefabGrid.get();
    if (!prefab) {
        QorvLog::LogError(kLogSystem, "the cell template is missing");
        return nullptr;
    }
    // Checked on the template before anything is instantiated, so a refusal leaves no stray object
    // under the content.
    if (!prefab->GetComponent<QorvItemUI>()) {
        QorvLog::LogError(kLogSystem,
                          "the cell template '" + prefab->name() + "' carries no QorvItemUI");
        return nullptr;
    }
    engine::Object* copy = engine::Instantiate(*prefab, contentInventory.get());
    QorvItemUI* cell = copy->GetComponent<QorvItemUI>();
    cell->Init(this);
    return cell;
}

void QorvInventory::SortList() {
    // Stability keeps equal rarities in the order they were added: values 1, 3, 1 become 3, 1, 1
    // with the older 1 still first.
    std::stable_sort(myItems.begin(), myItems.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a->rare) > static_cast<int>(b->rare);
    });
    for (size_t i = 0; i < myItems.size(); ++i)
        myItems[i]->SetSiblingIndex(static_cast<int>(i));
}

void QorvInventory::HideTools(QorvItemUI* itemUI, bool hide) {
    engine::Object* tools = objectTools.get();
    if (!tools || !itemUI) return;
    const glm::vec3& at = itemUI->transform().localPosition();
    if (engine::RectTransform* rect = engine::RectTransform::Of(*tools)) {
        rect->SetAnchoredPosition({at.x, at.y});
    } else {
        const glm::vec3& own = tools->transform().localPosition();
        // The panel keeps its own z, so moving it to a cell does not change its depth.
        tools->transform().SetLocalPosition({at.x, at.y, own.z});
    }
    // The flag goes straight to SetActive: true shows the panel and false hides it.
    tools->SetActive(hide);
}
