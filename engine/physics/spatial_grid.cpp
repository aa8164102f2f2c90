/*
 * Files ids with their bounds into a hash of uniform cells, so a search reads just the cells its
 * box covers. Update sorts an item into one of two kinds: small ones are listed in every cell they
 * touch, large ones in a single separate list. Query is complete by itself; a caller searching box
 * after box needs BeginWalk once, then VisitLarge and CollectBox, which share the marks that keep
 * an id from being reported twice.
 */
#include "engine/physics/spatial_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Cell coordinates are clamped to 21 bits each so three of them pack into one key; far-away
// bounds simply share the border cells.
constexpr int32_t kCoordLimit = (1 << 20) - 1;

bool Finite(const Aabb& b) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(b.min[i]) || !std::isfinite(b.max[i])) return false;
    return true;
}

// Fills the gap with the last element instead of shifting, so the order of ids in a list is not
// kept; an absent id is ignored.
void EraseValue(std::vector<int>& v, int id) {
    auto it = std::find(v.begin(), v.end(), id);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}

}  // namespace

// Zero, negative and NaN sizes all fail the comparison and fall back to 4.
SpatialGrid::SpatialGrid(float cell_size) : cell_size_(cell_size > 0.0f ? cell_size : 4.0f) {}

// Both ends are inclusive, so -1 to 1 on every axis gives 27 cells. The product needs 64 bits: the
// widest clamped range is 2097151 cells per axis, whose cube still just fits.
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
            // Floor rather than truncation keeps negative cells distinct: with size 4, -0.5 lands
            // in cell -1 and 0.5 in cell 0. Clamping comes before the cast because a double
            // outside the int32_t range cannot be converted validly.
            const double c = std::floor(static_cast<double>(v) / cell_size_);
            return static_cast<int32_t>(std::clamp(c, -double(kCoordLimit), double(kCoordLimit)));
        };
        r.lo[i] = cell(box.min[i]);
        r.hi[i] = cell(box.max[i]);
    }
    return r;
}

// Shifts each coordinate to be non-negative before packing, so cell 0 is stored as 1048575 and the
// top value, 2097150, still fits in 21 bits. CollectBox unpacks keys with the same shifts and
// offset, so both must change together.
uint64_t SpatialGrid::Key(int32_t x, int32_t y, int32_t z) {
    auto pack = [](int32_t v) { return static_cast<uint64_t>(v + kCoordLimit) & 0x1FFFFFu; };
    return (pack(x) << 42) | (pack(y) << 21) | pack(z);
}

void SpatialGrid::SetCellSize(float size) {
    if (!(size > 0.0f) || !std::isfinite(size) || size == cell_size_) return;
    // Lists are emptied under the old ranges, which also resets the small count and occupied
    // bounds; `filed` stays set to tell the second loop what to file again.
    for (int id = 0; id < static_cast<int>(items_.size()); ++id)
        if (items_[id].filed) Unfile(id);
    cell_of_.clear();
    cells_.clear();
    cell_keys_.clear();
    free_cells_.clear();
    empty_cells_ = 0;
    cell_size_ = size;
    for (int id = 0; id < static_cast<int>(items_.size()); ++id) {
        Item& item = items_[id];
        if (!item.filed) continue;
        Classify(item, item.bounds);
        File(id);
    }
}

// The order of the tests matters: non-finite or empty bounds make the item large before RangeOf is
// asked about them. Large items get a default range, so two large classifications compare equal in
// Update.
void SpatialGrid::Classify(Item& item, const Aabb& bounds) const {
    item.large =
        !Finite(bounds) || bounds.empty() || RangeOf(bounds).cellCount() > kMaxCellsPerItem;
    item.range = item.large ? CellRange{} : RangeOf(bounds);
    item.bounds = bounds;
}

bool SpatialGrid::Contains(int id) const {
    return id >= 0 && id < static_cast<int>(items_.size()) && items_[id].filed;
}

void SpatialGrid::Update(int id, const Aabb& bounds) {
    if (id < 0) return;
    if (id >= static_cast<int>(items_.size())) items_.resize(id + 1);
    Item& item = items_[id];
    // Classified on a copy because Unfile needs the old range to find the cells that list the id.
    Item next = item;
    Classify(next, bounds);
    // The common case of a small move: the cell lists are already right, so just the bounds
    // change. The occupied box still has to grow, or ClipToOccupied could cut the item off.
    if (item.filed && item.large == next.large && item.range == next.range) {
        item.bounds = bounds;
        if (!item.large) occupied_.Encapsulate(bounds);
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
    ++small_count_;
    occupied_.Encapsulate(item.bounds);
    const CellRange& r = item.range;
    for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                const uint64_t key = Key(x, y, z);
                // cell_of_ maps a key to an index into cells_, and cell_keys_ runs parallel to
                // cells_ for the way back. Swept slots are reused before the arrays grow.
                auto [it, added] = cell_of_.try_emplace(key, 0u);
                if (added) {
                    if (free_cells_.empty()) {
                        it->second = static_cast<uint32_t>(cells_.size());
                        cells_.emplace_back();
                        cell_keys_.push_back(key);
                    } else {
                        it->second = free_cells_.back();
                        free_cells_.pop_back();
                        cell_keys_[it->second] = key;
                    }
                } else if (cells_[it->second].empty()) {
                    // The key was still mapped to a list that had been emptied, so the cell stops
                    // counting as empty.
                    --empty_cells_;
                }
                cells_[it->second].push_back(id);
            }
}

void SpatialGrid::Unfile(int id) {
    Item& item = items_[id];
    if (item.large) {
        EraseValue(large_, id);
        return;
    }
    // occupied_ only grows while small items remain, so it may be wider than needed; it starts
    // over when the last one leaves.
    if (--small_count_ == 0) occupied_ = Aabb{};
    const CellRange& r = item.range;
    for (int32_t x = r.lo[0]; x <= r.hi[0]; ++x)
        for (int32_t y = r.lo[1]; y <= r.hi[1]; ++y)
            for (int32_t z = r.lo[2]; z <= r.hi[2]; ++z) {
                auto it = cell_of_.find(Key(x, y, z));
                if (it == cell_of_.end()) continue;
                std::vector<int>& ids = cells_[it->second];
                EraseValue(ids, id);
                if (ids.empty()) ++empty_cells_;
            }
    // Emptied cells stay mapped so that returning items find them again. They are swept once they
    // number over 256 and outnumber the used ones: 257 empty of 500 mapped triggers it, since 243
    // are in use.
    if (empty_cells_ > 256 && empty_cells_ > cell_of_.size() - empty_cells_) SweepEmptyCells();
}

void SpatialGrid::SweepEmptyCells() {
    // Slots go to the free list and cells_ keeps its size, so the indices held by the remaining
    // keys stay valid.
    for (auto it = cell_of_.begin(); it != cell_of_.end();) {
        if (cells_[it->second].empty()) {
            free_cells_.push_back(it->second);
            it = cell_of_.erase(it);
        } else {
            ++it;
        }
    }
    empty_cells_ = 0;
}

// Marked only once reported: a walk asks box after box, and an item its first box missed may
// still meet a later one.
void SpatialGrid::Visit(int id, const Aabb& box, std::vector<int>& out) {
    Item& item = items_[id];
    if (item.mark == query_mark_ || !item.bounds.Intersects(box)) return;
    item.mark = query_mark_;
    out.push_back(id);
}

void SpatialGrid::BeginWalk() {
    // Mark 0 is reserved for items not reported yet, so after a wrap numbering resumes at 1.
    if (++query_mark_ == 0) {  // wrapped: clear stale marks
        for (Item& item : items_)
            item.mark = 0;
        query_mark_ = 1;
    }
}

// Reports large items without a bounds test, leaving that to the caller, and marks them like any
// other hit.
void SpatialGrid::VisitLarge(std::vector<int>& out) {
    for (int id : large_) {
        Item& item = items_[id];
        if (item.mark == query_mark_) continue;
        item.mark = query_mark_;
        out.push_back(id);
    }
}

void SpatialGrid::Query(const Aabb& box, std::vector<int>& out) {
    if (box.empty()) return;
    BeginWalk();
    for (int id : large_)
        Visit(id, box, out);
    CollectBox(box, out);
}

// Covers small items only and does not start a new walk, so successive boxes report an id once
// between them.
void SpatialGrid::CollectBox(const Aabb& box, std::vector<int>& out) {
    if (box.empty()) return;
    if (!Finite(box)) {
        for (int id = 0; id < static_cast<int>(items_.size()); ++id)
            if (items_[id].filed && !items_[id].large) Visit(id, box, out);
        return;
    }
    const CellRange r = RangeOf(box);
    // Picks the cheaper loop: a box covering 1000 cells when 50 are occupied is answered from the
    // stored lists.
    if (r.cellCount() > static_cast<int64_t>(occupiedCellCount())) {
        // A box wider than the occupied area: walk the occupied cells instead.
        for (size_t index = 0; index < cells_.size(); ++index) {
            const std::vector<int>& ids = cells_[index];
            // This also skips slots on the free list, whose stored keys are out of date.
            if (ids.empty()) continue;
            const uint64_t key = cell_keys_[index];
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
                auto it = cell_of_.find(Key(x, y, z));
                if (it == cell_of_.end()) continue;
                for (int id : cells_[it->second])
                    Visit(id, box, out);
            }
}

// Narrows t0 and t1 to the part of the ray inside the occupied box, axis by axis. From x = -10
// along +x, a box from 0 to 8 turns 0..100 into about 10..18. Both may already have been changed
// when it returns false.
bool SpatialGrid::ClipToOccupied(const glm::vec3& origin, const glm::vec3& dir, float& t0,
                                 float& t1) const {
    if (small_count_ == 0 || occupied_.empty()) return false;
    for (int i = 0; i < 3; ++i) {
        // The margin grows with the coordinates because float rounding does too; without it a ray
        // grazing the border could be rejected.
        const float pad =
            1e-4f + 1e-5f * std::max(std::abs(occupied_.min[i]), std::abs(occupied_.max[i]));
        const float lo = occupied_.min[i] - pad;
        const float hi = occupied_.max[i] + pad;
        // A ray parallel to this pair of planes never crosses them, so it is either between them
        // throughout or misses; dividing would give infinity or NaN.
        if (dir[i] == 0.0f) {
            if (origin[i] < lo || origin[i] > hi) return false;
            continue;
        }
        float a = (lo - origin[i]) / dir[i];
        float b = (hi - origin[i]) / dir[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return std::isfinite(t0) && std::isfinite(t1);
}

// Encapsulating the second end handles directions with negative components; the padding keeps
// rounding from dropping items that just touch the segment.
Aabb SpatialGrid::SegmentBox(const glm::vec3& origin, const glm::vec3& dir, float t0, float t1) {
    Aabb box{origin + dir * t0, origin + dir * t0};
    box.Encapsulate(origin + dir * t1);
    for (int i = 0; i < 3; ++i) {
        const float pad = 1e-4f + 1e-5f * std::max(std::abs(box.min[i]), std::abs(box.max[i]));
        box.min[i] -= pad;
        box.max[i] += pad;
    }
    return box;
}

}  // namespace engine
