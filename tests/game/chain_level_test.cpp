// The pipeline on the shipped pieces: paying the zones one after the other, restoring built parts
// from saved ids, and a kill after a build.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/time.h"
#include "engine/render/color.h"
#include "game/pool_manager.h"
#include "game/work_state.h"
#include "tests/game/chain_level_fixture.h"
#include "tests/support/case_name.h"

namespace chaintest {
namespace {

using Qorv_Rillwright::Scripts::Core::PoolManager;
using Qorv_Rillwright::Scripts::Logic::Players::States::WorkState;

// Plays the level on the chain scene and checks it through the fixture's helpers. Each test sets
// its seeds first; StartLevel then builds the scene and runs the frame in which the chain is
// walked, and after that zones, water and saved data are compared. One test pays every bill in
// turn, a table restores parts from saved ids, and the last two cover saving, across a restart and
// on pause or quit. Part ids and stock lie in one save store and have to match each other after a
// build.
TEST_F(ChainLevelTest, ThePipelineIsBuiltZoneByZoneAndTheLevelEndsOnce) {
    // The stock is the exact sum of the bills: wood 6, silver 6 for part 2 plus 3 for part 3, gold
    // 4. A unit taken twice would leave a later zone unpaid, and the stock has to end at 0, 0, 0.
    savedStock = StockText(6, 9, 4);
    StartLevel();
    EXPECT_TRUE(ZoneOpen(1));
    EXPECT_FALSE(ZoneOpen(2));
    EXPECT_FALSE(ZoneOpen(3));
    EXPECT_TRUE(Shown("WaterTower", "TowerFall")) << "the water stops before part 1";
    EXPECT_NEAR(Part(1)->connector()->position().y, 6.0f, 1e-5f);
    EXPECT_FALSE(Shown("Part1", "Pipe"));
    EXPECT_EQ(Zone(1)->Owed(ResourceType::Wood), 6);

    int purchases = 0;
    Zone(1)->AddZonePurchased([&] { ++purchases; });
    ASSERT_TRUE(RunUntil([&] { return Zone(1)->transform().localScale().x >= 1.0f; }, 3.0));
    ASSERT_TRUE(WalkTo(ZoneCentre(1), 0.3f));
    // Payments of two units each, one per cooldown of 0.15 s counted in physics steps.
    std::vector<float> paidAt;
    // Holds the last bill seen, so a time is noted only when the bill changes: 6 to 4, 4 to 2 and
    // 2 to 0 give three times.
    int owed = Zone(1)->Owed(ResourceType::Wood);
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Zone(1)->Owed(ResourceType::Wood) != owed) {
                owed = Zone(1)->Owed(ResourceType::Wood);
                paidAt.push_back(engine::Time::time());
            }
            // Tested after the recording, so the payment that completes the part is still noted.
            return Part(1)->isCompleted();
        },
        5.0));
    ASSERT_EQ(paidAt.size(), 3u) << "6 units, 2 per payment";
    for (size_t i = 1; i < paidAt.size(); ++i) {
        // The accepted gap runs from 0.1499 s to 0.1701 s, so a payment may come up to 0.02 s late
        // but not early.
        EXPECT_GE(paidAt[i] - paidAt[i - 1], 0.15f - 1e-4f);
        EXPECT_LE(paidAt[i] - paidAt[i - 1], 0.15f + 0.02f + 1e-4f);
    }
    EXPECT_EQ(Count(ResourceType::Wood), 0);
    EXPECT_TRUE(worker().IsIn<WorkState>()) << "the building command reached the worker";
    EXPECT_TRUE(worker().workState()->isBuilding());
    EXPECT_EQ(SavedIds(), std::vector<std::string>{kId1});
    EXPECT_EQ(SavedStock(), StockText(0, 9, 4)) << "the stock is saved with the part";
    EXPECT_TRUE(Zone(1)->isOff());
    EXPECT_FALSE(Zone(1)->gameObject().GetComponent<engine::Collider>()->enabled());
    // 33 frames of 1/60 s make 0.55 s, still short of the 0.6 s at which the next link opens.
    Frames(33);  // past the waterfall at 0.5 s
    EXPECT_TRUE(Shown("Part1", "Pipe"));
    EXPECT_TRUE(Shown("Part1", "Fall")) << "the water now falls out of part 1";
    EXPECT_FALSE(Shown("WaterTower", "TowerFall"));
    EXPECT_NEAR(Part(1)->connector()->position().y, 1.0f, 1e-4f);
    EXPECT_TRUE(RunUntil([&] { return ZoneOpen(2); }, 1.0)) << "opened by the build sequence";
    // Compared only after the build sequence has run, so a second firing during it would be
    // counted.
    EXPECT_EQ(purchases, 1);

    ASSERT_TRUE(PayZone(2));
    EXPECT_FALSE(Final()->isOpen());
    ASSERT_TRUE(PayZone(3)) << Errors();
    EXPECT_EQ(Zone(3)->resourceInput().size(), 0u);
    EXPECT_EQ(SavedIds(), (std::vector<std::string>{kId1, kId2, kId3}));
    EXPECT_EQ(SavedStock(), StockText(0, 0, 0));
    ASSERT_TRUE(RunUntil([&] { return Final()->isOpen(); }, 2.0));
    EXPECT_FALSE(Shown("Part3", "Fall")) << "the last part builds without its waterfall";
    EXPECT_FALSE(Shown("Part3", "Puddle"));
    EXPECT_FALSE(Shown("Part2", "Fall"));
    EXPECT_EQ(TheVillage()->material()->GetColor("_EmissionColor"), TheVillage()->color());
    // 180 frames are 3 s, well past the end of the level after 1 s, so a second end would show.
    Frames(180);
    EXPECT_EQ(levelEnds, 1);
    EXPECT_EQ(TheVillage()->countExplosion(), 0);
    for (int k = 1; k <= 3; ++k)
        EXPECT_LT(Zone(k)->window()->localScale().x, 1e-3f) << "zone " << k << " panel is gone";
    EXPECT_EQ(Errors(), "");
}

struct RestoreCase {
    const char* name;
    std::vector<std::string> saved;
    std::vector<bool> completed;  // parts 1..3
    int openZone;                 // 0: none
    // Index 0 is the tower, so part k stands at k here but at k - 1 in completed.
    std::vector<bool> falls;      // tower, parts 1..3
    bool finalOpen;
};

class ChainRestore : public ChainLevelTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(ChainRestore, SavedIdsRestoreThePartsAndTheWalkOpensTheFirstUnbuilt) {
    const RestoreCase& c = GetParam();
    // Has to be set before StartLevel, because the seeds are written to the store while the scene
    // boots.
    savedIds = c.saved;
    StartLevel();
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("part " + std::to_string(k));
        const bool completed = c.completed[static_cast<size_t>(k - 1)];
        EXPECT_EQ(Part(k)->isCompleted(), completed);
        // With openZone 0 no k matches, so all three zones have to be closed.
        EXPECT_EQ(ZoneOpen(k), c.openZone == k);
        EXPECT_EQ(Shown("Part" + std::to_string(k), "Pipe"), completed);
        EXPECT_NEAR(Part(k)->connector()->position().y, completed ? 1.0f : 6.0f, 1e-5f);
        EXPECT_EQ(Zone(k)->resourceInput().empty(), completed) << "a restored zone is never set up";
        EXPECT_EQ(Shown("Part" + std::to_string(k), "Fall"), c.falls[static_cast<size_t>(k)]);
    }
    EXPECT_EQ(Shown("WaterTower", "TowerFall"), c.falls[0]);
    EXPECT_EQ(Final()->isOpen(), c.finalOpen);
    // 90 frames are 1.5 s, enough for the final sequence to end the level if the pipe is open.
    Frames(90);
    EXPECT_EQ(levelEnds, c.finalOpen ? 1 : 0);
    EXPECT_EQ(Errors(), "");
}

// In FirstTwo, parts 1 and 2 are restored, so the walk stops at part 3 and opens its zone, and the
// water falls from part 2, which is index 2 of falls.
INSTANTIATE_TEST_SUITE_P(
    Saved, ChainRestore,
    ::testing::Values(
        RestoreCase{"None", {}, {false, false, false}, 1, {true, false, false, false}, false},
        RestoreCase{
            "FirstTwo", {kId1, kId2}, {true, true, false}, 3, {false, false, true, false}, false},
        RestoreCase{
            "All", {kId1, kId2, kId3}, {true, true, true}, 0, {false, false, false, false}, true}),
    [](const auto& info) { return rwtest::CaseName(info.param.name); });

TEST_F(ChainLevelTest, AKillAfterABuildKeepsThePartsAndTheStockInAgreement) {
    savedStock = StockText(8, 5, 0);
    StartLevel();
    ASSERT_TRUE(PayZone(1));
    // About 0.08 s, so the restart falls inside the build sequence, before it would open zone 2.
    // That zone has to be opened by the next level's walk instead.
    Frames(5);
    // The first boot cleared the seeds, so this one reads what the level itself saved.
    Restart();  // no focus loss, no pause, no quit
    InitLevel();
    Frame();
    EXPECT_TRUE(Part(1)->isCompleted());
    EXPECT_TRUE(ZoneOpen(2));
    EXPECT_FALSE(Shown("WaterTower", "TowerFall"));
    EXPECT_TRUE(Shown("Part1", "Fall"));
    EXPECT_EQ(Count(ResourceType::Wood), 2) << "the 6 units paid for part 1 stay paid";
    EXPECT_EQ(Count(ResourceType::Silver), 5);
    EXPECT_EQ(Errors(), "");
}

TEST_F(ChainLevelTest, PauseAndQuitSaveTheStock) {
    savedStock = StockText(0, 0, 0);
    StartLevel();
    for (int round = 0; round < 2; ++round) {
        // One gold per round: the pause has to save 1 and the quit 2, so a quit that saved nothing
        // would leave the old text and fail.
        worker().components().Storage->AddStack(ResourceType::Gold);
        if (round == 0)
            worker().components().Storage->OnAppPause(true);
        else
            worker().components().Storage->OnAppQuit();
        EXPECT_EQ(SavedStock(), StockText(0, 0, round + 1)) << "round " << round;
    }
}

}  // namespace
}  // namespace chaintest
