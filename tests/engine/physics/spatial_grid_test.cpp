// The broad-phase grid on its own: cells kept for reuse, bounded upkeep, and segment walks.
#include <algorithm>
#include <limits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/spatial_grid.h"

namespace {

using engine::Aabb;
using engine::SpatialGrid;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// With the default y and z, and 4-unit cells, a box this small stays in one cell unless x is
// within 0.25 of a cell border.
Aabb Box(float x, float y = 0.5f, float z = 0.5f, float half = 0.25f) {
    return Aabb::FromCenterExtents({x, y, z}, glm::vec3(half));
}

// Removing the last item moves its cell from the occupied count to the kept one, and the next item
// there moves it back. The query shows that the reused cell no longer holds item 0.
TEST(SpatialGridTest, AnEmptiedCellIsKeptForTheNextItem) {
    SpatialGrid grid(4.0f);
    grid.Update(0, Box(1.0f));
    grid.Remove(0);
    EXPECT_EQ(grid.occupiedCellCount(), 0u);
    EXPECT_EQ(grid.keptEmptyCellCount(), 1u);
    grid.Update(1, Box(2.0f));  // the same cell
    EXPECT_EQ(grid.occupiedCellCount(), 1u);
    EXPECT_EQ(grid.keptEmptyCellCount(), 0u);
    std::vector<int> found;
    grid.Query(Box(2.0f), found);
    EXPECT_THAT(found, ElementsAre(1));
}

TEST(SpatialGridTest, AnItemTravellingFarLeavesABoundedNumberOfEmptyCells) {
    SpatialGrid grid(4.0f);
    grid.Update(0, Box(0.5f, 101.0f));  // stays put, in one cell
    for (int i = 0; i < 5000; ++i) {
        // Each x is the middle of the next cell (2, 6, 10 and so on), so each move leaves one cell
        // empty. Without upkeep, about 5000 would pile up.
        grid.Update(1, Box(static_cast<float>(i) * 4.0f + 2.0f));
        ASSERT_LE(grid.keptEmptyCellCount(), 257u) << "step " << i;
    }
    EXPECT_EQ(grid.occupiedCellCount(), 2u);
    std::vector<int> found;
    grid.Query(Box(4999.0f * 4.0f + 2.0f), found);
    EXPECT_THAT(found, ElementsAre(1));
}

// The distance is how far along the segment the walk had come when it handed over these items.
struct Slice {
    std::vector<int> items;
    float walked;
};

// The callback returns false to end the walk. The current slice is already counted, so a limit of
// 2 gives two slices, and a negative limit never stops it. Items are copied because the callback
// only receives a reference.
std::vector<Slice> Walk(SpatialGrid& grid, const glm::vec3& origin, const glm::vec3& dir,
                        float length, int stop_after = -1) {
    std::vector<Slice> slices;
    std::vector<int> scratch;
    grid.WalkSegment(origin, dir, length, scratch, [&](const std::vector<int>& items, float t) {
        slices.push_back({items, t});
        return stop_after < 0 || static_cast<int>(slices.size()) < stop_after;
    });
    return slices;
}

// Items 0, 1 and 2 lie on the x axis at 2, 10 and 30; item 3 is off the line; item 4 spans
// too many cells and is met at once.
class SegmentWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.Update(0, Box(2.0f));
        grid.Update(1, Box(10.0f));
        grid.Update(2, Box(30.0f));
        grid.Update(3, Box(10.0f, 40.0f));
        // At 200 units a side, this box would cover about 50 cells along each axis.
        grid.Update(4, Aabb{{-100, -100, -100}, {100, 100, 100}});
    }
    SpatialGrid grid{4.0f};
};

TEST_F(SegmentWalkTest, MeetsItemsOutwardsFromTheOriginEachOnce) {
    // With no limit on length, the walk has to end by itself once nothing is left ahead. Item 4
    // comes first although others are nearer, and item 3, at y = 40, never appears.
    const auto slices =
        Walk(grid, {0, 0.5f, 0.5f}, {1, 0, 0}, std::numeric_limits<float>::infinity());
    std::vector<int> order;
    float last = 0.0f;
    for (const Slice& s : slices) {
        for (int id : s.items)
            order.push_back(id);
        EXPECT_GE(s.walked, last);
        last = s.walked;
    }
    EXPECT_THAT(order, ElementsAre(4, 0, 1, 2));
}

// What a ray test relies on to stop early: once a slice ends at t, every item the segment
// touches before t has been met.
TEST_F(SegmentWalkTest, EveryItemTouchedBeforeASliceEndIsMetByThen) {
    // Where the segment enters items 0, 1 and 2: each centre less the half size, such as 2 - 0.25
    // = 1.75.
    const float entry[] = {1.75f, 9.75f, 29.75f};
    std::vector<int> met;
    for (const Slice& s : Walk(grid, {0, 0.5f, 0.5f}, {1, 0, 0}, 100.0f)) {
        met.insert(met.end(), s.items.begin(), s.items.end());
        for (int id = 0; id < 3; ++id) {
            // The check goes one way only, since an item may be met before the segment reaches it.
            if (entry[id] <= s.walked) {
                EXPECT_NE(std::find(met.begin(), met.end(), id), met.end())
                    << "item " << id << " by " << s.walked;
            }
        }
    }
}

TEST_F(SegmentWalkTest, StopsWhenAskedAndHonoursTheLength) {
    EXPECT_EQ(Walk(grid, {0, 0.5f, 0.5f}, {1, 0, 0}, 100.0f, 2).size(), 2u);
    std::vector<int> met;
    // Item 0 begins at 1.75, within the length of 5; item 1 begins at 9.75, beyond it.
    for (const Slice& s : Walk(grid, {0, 0.5f, 0.5f}, {1, 0, 0}, 5.0f))
        met.insert(met.end(), s.items.begin(), s.items.end());
    EXPECT_THAT(met, UnorderedElementsAre(4, 0));
}

TEST_F(SegmentWalkTest, FarFlungItemsStillAnswerInOneBox) {
    // Millions of cells lie between this item and the rest, so the walk must cope with a huge
    // empty gap. Floats near 3.0e7 are 2 apart, so the 0.25 half size rounds away and the box has
    // no thickness along x.
    grid.Update(5, Box(3.0e7f));
    std::vector<int> met;
    for (const Slice& s : Walk(grid, {0, 0.5f, 0.5f}, {1, 0, 0}, 4.0e7f))
        met.insert(met.end(), s.items.begin(), s.items.end());
    EXPECT_THAT(met, UnorderedElementsAre(4, 0, 1, 2, 5));
}

}  // namespace
