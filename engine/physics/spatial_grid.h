#pragma once
// Uniform grid over world space for the broad phase: items (small integer ids) are filed under
// every cell their bounds touch; a query visits the items filed under the cells its box
// touches. Items spanning more than kMaxCellsPerItem cells, or with non-finite bounds, go to
// one "large" list that every query visits, so no item costs more than a bounded number of
// cell entries. Updates are incremental: an item whose cell range did not change costs nothing.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/aabb.h"

namespace engine {

class SpatialGrid {
public:
    static constexpr int64_t kMaxCellsPerItem = 64;

    explicit SpatialGrid(float cell_size = 4.0f);

    float cellSize() const { return cell_size_; }
    // Refiles every item; a size that is not positive and finite is ignored.
    void SetCellSize(float size);

    // Files the item under its new bounds (inserting it when it was not filed).
    void Update(int id, const Aabb& bounds);
    void Remove(int id);
    bool Contains(int id) const;
    size_t itemCount() const { return count_; }

    // Appends to `out` every filed item whose bounds meet `box`, each once, in no fixed order.
    // Items are candidates only: the caller still tests their shapes.
    void Query(const Aabb& box, std::vector<int>& out);

private:
    struct CellRange {
        int32_t lo[3];
        int32_t hi[3];
        bool operator==(const CellRange&) const = default;
        int64_t cellCount() const;
    };
    struct Item {
        bool filed = false;
        bool large = false;
        CellRange range{};
        Aabb bounds;
        uint32_t mark = 0;
    };

    CellRange RangeOf(const Aabb& box) const;
    // Sets the item's bounds, large flag and cell range for the current cell size.
    void Classify(Item& item, const Aabb& bounds) const;
    static uint64_t Key(int32_t x, int32_t y, int32_t z);
    void File(int id);
    void Unfile(int id);
    void Visit(int id, const Aabb& box, std::vector<int>& out);

    float cell_size_;
    std::unordered_map<uint64_t, std::vector<int>> cells_;
    std::vector<int> large_;
    std::vector<Item> items_;
    size_t count_ = 0;
    uint32_t query_mark_ = 0;
};

}  // namespace engine
