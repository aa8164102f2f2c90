#pragma once
// Uniform grid over world space for the broad phase: items (small integer ids) are filed under
// every cell their bounds touch; a query visits the items filed under the cells its box
// touches. Items spanning more than kMaxCellsPerItem cells, or with non-finite bounds, go to
// one "large" list that every query visits, so no item costs more than a bounded number of
// cell entries. Updates are incremental: an item whose cell range did not change costs nothing.
// A cell that empties keeps its storage for the next item that comes (colliders come and go in
// the same places); empty cells are only swept once they outnumber the occupied ones.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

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
    // Cells holding at least one item, and cells kept for reuse.
    size_t occupiedCellCount() const { return cell_of_.size() - empty_cells_; }
    size_t keptEmptyCellCount() const { return empty_cells_; }

    // Appends to `out` every filed item whose bounds meet `box`, each once, in no fixed order.
    // Items are candidates only: the caller still tests their shapes.
    void Query(const Aabb& box, std::vector<int>& out);

    // Walks the segment origin + t * dir, t in [0, length] (dir of unit length, length possibly
    // infinite), outwards from the origin in slices about one cell long. For each slice,
    // `slice(out, t_end)` receives the items (each once per walk) whose bounds meet the slice
    // first met in it, `out` being `scratch` cleared; an item whose bounds never meet a slice up
    // to t_end does not touch the segment before t_end. `slice` returns false to stop.
    template <class Slice>
    void WalkSegment(const glm::vec3& origin, const glm::vec3& dir, float length,
                     std::vector<int>& scratch, Slice&& slice) {
        float t0 = 0.0f;
        float t1 = length;
        BeginWalk();
        scratch.clear();
        VisitLarge(scratch);
        if (!ClipToOccupied(origin, dir, t0, t1)) {
            slice(scratch, length);
            return;
        }
        const float step = cell_size_;
        if ((t1 - t0) / step > kMaxSlices) {  // far-flung items: one box over the whole span
            CollectBox(SegmentBox(origin, dir, t0, t1), scratch);
            slice(scratch, length);
            return;
        }
        const auto slices = static_cast<int>(std::ceil((t1 - t0) / step));
        for (int k = 0; k <= slices; ++k) {
            const float a = t0 + static_cast<float>(k) * step;
            const float b = k >= slices ? t1 : std::min(a + step, t1);
            CollectBox(SegmentBox(origin, dir, a, b), scratch);
            const bool last = k >= slices || b >= t1;
            if (!slice(scratch, last ? length : b) || last) return;
            scratch.clear();
        }
    }

private:
    static constexpr float kMaxSlices = 4096.0f;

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
    void SweepEmptyCells();
    void Visit(int id, const Aabb& box, std::vector<int>& out);
    void BeginWalk();
    void VisitLarge(std::vector<int>& out);
    // Visits the items under `box` with the walk's current mark.
    void CollectBox(const Aabb& box, std::vector<int>& out);
    // Narrows [t0, t1] to where the ray is inside the box around every small item; false when
    // it never is.
    bool ClipToOccupied(const glm::vec3& origin, const glm::vec3& dir, float& t0, float& t1) const;
    // The bounds of the segment between t0 and t1, widened a little against rounding.
    static Aabb SegmentBox(const glm::vec3& origin, const glm::vec3& dir, float t0, float t1);

    float cell_size_;
    std::unordered_map<uint64_t, uint32_t> cell_of_;  // cell key -> index into cells_
    std::vector<std::vector<int>> cells_;
    std::vector<uint64_t> cell_keys_;
    std::vector<uint32_t> free_cells_;  // indices not mapped to any key
    size_t empty_cells_ = 0;            // mapped, but holding no item
    std::vector<int> large_;
    std::vector<Item> items_;
    size_t count_ = 0;
    size_t small_count_ = 0;
    Aabb occupied_;  // grows with the small items; reset when none is left
    uint32_t query_mark_ = 0;
};

}  // namespace engine
