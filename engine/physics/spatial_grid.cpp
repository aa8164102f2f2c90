/*
 * Files item ids in a hash map keyed by packed cell coordinates and keeps a record per id of where
 * that item was filed. Update turns new bounds into a cell range or a place in the large list, and
 * touches the map only when that result changes. Unfiling replays the stored range to find the
 * same entries, so a record must match the map until its entries are gone. Query collects
 * candidates from the large list and from cells, and a mark per query keeps an item from being
 * reported twice.
 */
#include "engine/physics/spatial_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Cell coordinates are clamped to 21 bits each so three of them pack into one key; far-away
// bounds simply share the border cells.
constexpr int32_t kCoordLimit = (1 << 20) - 1;

// RangeOf needs this checked first: a NaN would survive its clamp and make the cast to int32_t
// undefined.
bool Finite(const Aabb& b) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(b.min[i]) || !std::isfinite(b.max[i])) return false;
    return true;
}

// Fills the hole with the last element, so the order of ids in a cell is not kept. Erasing one
// match is enough because File adds an id once per cell.
void EraseValue(std::vector<int>& v, int id) {
    auto it = std::find(v.begin(), v.end(), id);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

}  // namespace

SpatialGrid::SpatialGrid(float cell_size) : cell_size_(cell_size > 0.0f ? cell_size : 4.0f) {}

// Both ends are inclusive, so lo 0 and hi 1 count as 2 cells. Clamped coordinates limit each
// factor to 2^21 - 1, which keeps the product below 2^63.
int64_t SpatialGrid::CellRange::cellCount() const {
    int64_t n = 1;
    for (int i = 0; i < 3; ++i)
        n *= static_cast<int64_t>(hi[i]) - lo[i] + 1;
    return n;
}

SpatialGrid::CellRange SpatialGrid::RangeOf(const Aabb& box) const {
    CellRange r{};
    for (int i = 0; i < 3; ++i) {
        auto cell = [&](float v) {
            // floor, not truncation: with cell size 4, -0.5 belongs to cell -1, not 0. The clamp
            // comes before the cast because converting an out-of-range double to int32_t is
            // undefined.
            const double c = std::floor(static_cast<double>(v) / cell_size_);
            return static_cast<int32_t>(std::clamp(c, -double(kCoordLimit), double(kCoordLimit)));
        };
        r.lo[i] = cell(box.min[i]);
        r.hi[i] = cell(box.max[i]);
    }
    return r;
}

// The offset moves -kCoordLimit..kCoordLimit to 0..2^21 - 2, so each coordinate fits its 21 bits
// and distinct cells get distinct keys. Query unpacks this layout, so both must change together.
uint64_t SpatialGrid::Key(int32_t x, int32_t y, int32_t z) {
    auto pack = [](int32_t v) { return static_cast<uint64_t>(v + kCoordLimit) & 0x1FFFFFu; };
    return (pack(x) << 42) | (pack(y) << 21) | pack(z);
}

void SpatialGrid::SetCellSize(float size) {
    if (!(size > 0.0f) || !std::isfinite(size) || size == cell_size_) return;
    // Entries must go while the stored ranges still describe them. The filed flag stays set so
    // that the second loop knows which items to put back.
    for (int id = 0; id < static_cast<int>(items_.size()); ++id)
        if (items_[id].filed) Unfile(id);
    cell_size_ = size;
    for (int id = 0; id < static_cast<int>(items_.size()); ++id) {
        Item& item = items_[id];
        if (!item.filed) continue;
        Classify(item, item.bounds);
        File(id);
    }
}

void SpatialGrid::Classify(Item& item, const Aabb& bounds) const {
    // The order of the tests matters, since RangeOf may only see finite bounds. With cell size 4,
    // a box from 0 to 12 on each axis touches 4 * 4 * 4 = 64 cells and is still filed in cells;
    // one more cell along an axis makes 80 and moves it to the large list.
    item.large =
        !Finite(bounds) || bounds.empty() || RangeOf(bounds).cellCount() > kMaxCellsPerItem;
    // Large items share one zero range, so Update sees two large states as equal and leaves the
    // list alone.
    item.range = item.large ? CellRange{} : RangeOf(bounds);
    item.bounds = bounds;
}

bool SpatialGrid::Contains(int id) const {
    return id >= 0 && id < static_cast<int>(items_.size()) && items_[id].filed;
}

void SpatialGrid::Update(int id, const Aabb& bounds) {
    if (id < 0) return;
    // Ids index items_ directly, so storage grows with the highest id. The resize may move the
    // items and has to precede taking the reference below.
    if (id >= static_cast<int>(items_.size())) items_.resize(id + 1);
    Item& item = items_[id];
    // Works on a copy because Unfile still needs the old range and large flag in items_.
    Item next = item;
    Classify(next, bounds);
    // With cell size 4, moving from 1..2 to 2..3 stays in cell 0 and needs no refiling. The bounds
    // are still stored, as Visit tests them exactly.
    if (item.filed && item.large == next.large && item.range == next.range) {
        item.bounds = bounds;
        return;
    }
    if (item.filed) {
        Unfile(id);
    } else {
        ++count_;
    }
    item = next;
    item.filed = true;
    File(id);
}

void SpatialGrid::Remove(int id) {
    if (!Contains(id)) return;
    Unfile(id);
    items_[id].filed = false;
    --count_;
}

void SpatialGrid::File(int id) {
    Item& item = items_[id];
    if (item.large) {
        large_.push_back(id);
        return;
    }
    const CellRange& r = item.range;
    for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z)
                cells_[Key(x, y, z)].push_back(id);
}

void SpatialGrid::Unfile(int id) {
    Item& item = items_[id];
    if (item.large) {
        EraseValue(large_, id);
        return;
    }
    const CellRange& r = item.range;
    for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                auto it = cells_.find(Key(x, y, z));
                if (it == cells_.end()) continue;
                EraseValue(it->second, id);
                // Dropping empty cells keeps cells_.size() equal to the number of occupied cells,
                // which Query uses to choose its walk.
                if (it->second.empty()) cells_.erase(it);
            }
}

// An item filed under several cells is reached several times in one query; the mark lets only the
// first visit test and report it.
void SpatialGrid::Visit(int id, const Aabb& box, std::vector<int>& out) {
    Item& item = items_[id];
    if (item.mark == query_mark_) return;
    item.mark = query_mark_;
    if (item.bounds.Intersects(box)) out.push_back(id);
}

void SpatialGrid::Query(const Aabb& box, std::vector<int>& out) {
    if (box.empty()) return;
    // Mark 0 is what new items start with, so the counter must not use it for a query, or
    // unvisited items would be skipped.
    if (++query_mark_ == 0) {  // wrapped: clear stale marks
        for (Item& item : items_)
            item.mark = 0;
        query_mark_ = 1;
    }
    for (int id : large_)
        Visit(id, box, out);
    // A box with an infinite or NaN edge has no cell range, so the filed items are tested one by
    // one. Large ones were visited above and are skipped by their mark.
    if (!Finite(box)) {
        for (int id = 0; id < static_cast<int>(items_.size()); ++id)
            if (items_[id].filed) Visit(id, box, out);
        return;
    }
    const CellRange r = RangeOf(box);
    // Takes the cheaper walk: a box covering 10 * 10 * 10 = 1000 cells over 200 occupied ones
    // checks 200 keys instead of doing 1000 lookups.
    if (r.cellCount() > static_cast<int64_t>(cells_.size())) {
        // A box wider than the occupied area: walk the occupied cells instead.
        for (auto& [key, ids] : cells_) {
            // Reverses Key: x = -3 was stored as 1048572, and subtracting 1048575 gives -3 again.
            const int32_t x = static_cast<int32_t>((key >> 42) & 0x1FFFFFu) - kCoordLimit;
            const int32_t y = static_cast<int32_t>((key >> 21) & 0x1FFFFFu) - kCoordLimit;
            const int32_t z = static_cast<int32_t>(key & 0x1FFFFFu) - kCoordLimit;
            if (x < r.lo[0] || x > r.hi[0] || y < r.lo[1] || y > r.hi[1] || z < r.lo[2] ||
                z > r.hi[2])
                continue;
            for (int id : ids)
                Visit(id, box, out);
        }
        return;
    }
    for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                auto it = cells_.find(Key(x, y, z));
                if (it == cells_.end()) continue;
                for (int id : it->second)
                    Visit(id, box, out);
            }
}

}  // namespace engine
