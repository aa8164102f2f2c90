// Resource nodes and their spawners in the worker level: hits, bursts, breaks and respawns.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/feedback/feedback_effect.h"
#include "engine/math/random.h"
#include "game/resource.h"
#include "game/resource_node.h"
#include "game/sound_manager.h"
#include "sdk/haptics.h"
#include "tests/game/worker_level_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::Logic::ResourceNodes::Resource;
using Qorv_Rillwright::Scripts::Logic::ResourceNodes::ResourceNode;
using workertest::ResourceNodeData;
using workertest::ResourceNodeSpawner;
using workertest::ResourceType;

// Shortcuts to the wood spawner and its data. Tests change the data before InitLevel, so that the
// node set up there uses the new values.
class NodeTest : public workertest::WorkerLevelTest {
protected:
    // Dereferenced without a check, so the fixture's level must contain a wood spawner.
    ResourceNodeSpawner& Wood() { return *Spawner(ResourceType::Wood); }
    ResourceNodeData& WoodData() { return *NodeData(ResourceType::Wood); }
    std::string ShownCount() {
        const engine::FeedbackEffect* text = Wood().floatingText();
        // The placeholder makes a missing text fail the comparison with a readable value instead
        // of a null dereference.
        return text != nullptr ? text->text : "<none>";
    }
};

// Pairs the configured hit count with the number of hits that really break the node. Zero and
// negative settings behave like 1, because the count is tested after a hit has landed.
struct BreakCase {
    const char* name;
    int hitToDestroy;
    int hitsToBreak;
};

class NodeBreak : public NodeTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(NodeBreak, EveryHitBurstsAndTheLastBreaksTheNodeAfterItsBurst) {
    WoodData().HitToDestroy = GetParam().hitToDestroy;
    InitLevel();
    ResourceNode* node = Wood().resourceNode();
    std::vector<std::string> events;
    // Records the pickup total at the moment of the event. "hit 3" on the first hit means the
    // burst was already out when this handler ran.
    node->NodeHit.Add([&] { events.push_back("hit " + std::to_string(PickupsOut())); });
    node->NodeDestroyed.Add([&] { events.push_back("destroyed"); });
    Wood().NodeRuined.Add([&] { events.push_back("ruined"); });
    int pickupsBefore = 0;
    for (int hit = 1; hit <= GetParam().hitsToBreak; ++hit) {
        pickupsBefore = PickupsOut();
        // Every hit passes a callback, yet a single "ended" is expected below: by then just the
        // breaking hit has called back.
        node->Interaction([&] { events.push_back("ended"); });
        EXPECT_EQ(PickupsOut(), pickupsBefore + 3) << "hit " << hit;
        EXPECT_EQ(ShownCount(), "+ 3");
    }
    // For three hits the full list is hit 3, hit 6, hit 9, ruined, destroyed, ended. "ruined"
    // precedes "destroyed" because the spawner's own handler runs first and raises NodeRuined from
    // inside it.
    std::vector<std::string> expected;
    for (int hit = 0; hit < GetParam().hitsToBreak; ++hit)
        expected.push_back("hit " + std::to_string(3 * (hit + 1)));
    expected.insert(expected.end(), {"ruined", "destroyed", "ended"});
    EXPECT_EQ(events, expected) << "the spawner, subscribed first, hears each event first";
    EXPECT_FALSE(node->IsActive());
    EXPECT_TRUE(Wood().isWorkedOut());
    EXPECT_FALSE(node->visual()->gameObject().activeSelf()) << "the demolish sequence ran";
    EXPECT_TRUE(node->gameObject().activeSelf()) << "the broken node keeps its object";
}

INSTANTIATE_TEST_SUITE_P(HitsToDestroy, NodeBreak,
                         ::testing::Values(BreakCase{"Three", 3, 3}, BreakCase{"One", 1, 1},
                                           BreakCase{"Zero", 0, 1}, BreakCase{"Negative", -2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, EveryHitPlaysTheLightImpactWhenVibrationIsOn) {
    InitLevel();
    // Clears earlier records so that the list compared below holds this test's haptics alone.
    sdk::Haptics::Reset();
    Wood().resourceNode()->Interaction(nullptr);
    Qorv_Rillwright::Scripts::Core::SoundManager::SetOnVibration(false);
    Wood().resourceNode()->Interaction(nullptr);
    // Two hits have landed but one impact is recorded, since the second came with vibration off.
    EXPECT_EQ(sdk::Haptics::played(), std::vector<sdk::HapticTypes>{sdk::HapticTypes::LightImpact});
    // Must be on again, or the third hit would not reach the haptics call that is set to fail.
    Qorv_Rillwright::Scripts::Core::SoundManager::SetOnVibration(true);
    sdk::Haptics::FailNext();
    Wood().resourceNode()->Interaction(nullptr);
    // Three hits of three pickups each, so the third burst came out in full despite the exception,
    // which is logged instead of reaching the caller.
    EXPECT_EQ(PickupsOut(), 9) << "a failing haptic leaves the burst going";
    EXPECT_EQ(log().Texts(engine::LogLevel::Exception).size(), 1u);
}

// min and max go into the data; lowest and highest are the extremes the bursts must reach. A
// maximum below the minimum, such as 5 and 2, gives the minimum every time.
struct CountCase {
    const char* name;
    int min, max;
    int lowest, highest;
};

class BurstCount : public NodeTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(BurstCount, DrawsEachHitsCountFromTheRangeAndShowsIt) {
    WoodData()._minResourceCount = GetParam().min;
    WoodData()._maxResourceCount = GetParam().max;
    // High enough that the node survives all 40 hits; a broken node would stop giving bursts.
    WoodData().HitToDestroy = 1000;
    InitLevel();
    std::vector<int> seen;
    for (int hit = 0; hit < 40; ++hit) {
        const int before = PickupsOut();
        Wood().resourceNode()->Interaction(nullptr);
        const int burst = PickupsOut() - before;
        EXPECT_EQ(ShownCount(), "+ " + std::to_string(burst));
        seen.push_back(burst);
    }
    // Both ends of the range can be drawn. With 2 and 10, a draw that left out the maximum would
    // peak at 9 and fail the next check.
    EXPECT_EQ(*std::min_element(seen.begin(), seen.end()), GetParam().lowest);
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), GetParam().highest);
}

INSTANTIATE_TEST_SUITE_P(Ranges, BurstCount,
                         ::testing::Values(CountCase{"Defaults", 2, 10, 2, 10},
                                           CountCase{"Fixed", 3, 3, 3, 3},
                                           CountCase{"MaxBelowMin", 5, 2, 5, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, PickupsLandOnARingAroundTheSpawnerAtGroundHeight) {
    // The raised spawner shows that the landing height is an absolute 0.1 and not an offset from
    // the spawner, whose y is 4 here.
    Wood().transform().SetPosition({-7.0f, 4.0f, -2.0f});  // on a hill
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 start = Wood().transform().position() + glm::vec3(0.0f, 2.0f, 0.0f);
        const glm::vec3 end = Wood().GetRandomDropEndPointOnRadius(start);
        EXPECT_FLOAT_EQ(end.y, 0.1f);
        // Measured in the ground plane only; the start is 2 above the spawner and the end is near
        // the ground, so a 3D length would overstate the radius.
        const float distance = glm::length(glm::vec2(end.x - start.x, end.z - start.z));
        EXPECT_GE(distance, Wood().minDropRadius() - 1e-4f);
        EXPECT_LE(distance, Wood().maxDropRadius() + 1e-4f);
    }
}

TEST_F(NodeTest, InitScalesTheSpawnerOnceAndHidesTheRuinedCopy) {
    // Has to be in place before InitLevel, because the spawner's scale is drawn there. A draw at
    // the top of the range gives 1.2.
    engine::Random::Default() = engine::Random::Scripted({0xFFFFFFFFu});  // draws at the top
    InitLevel();
    EXPECT_EQ(Wood().transform().localScale(), glm::vec3(1.2f));
    Wood().resourceNode()->Interaction(nullptr);
    // Scaling again on a hit would compound to 1.44 with the same draw.
    EXPECT_EQ(Wood().transform().localScale(), glm::vec3(1.2f)) << "drawn once, in Init";
    EXPECT_EQ(Wood().ruinedNodeObject()->transform().parent(), &Wood().transform());
    EXPECT_EQ(Wood().resourceNode()->transform().parent(), &Wood().transform());
    EXPECT_FALSE(Wood().ruinedNodeObject()->activeSelf());
}

TEST_F(NodeTest, ANodeWithoutRespawnTimeStandsAgainOnTheNextFrame) {
    WoodData().TimeToRespawn = 0.0f;
    WoodData().HitToDestroy = 1;
    InitLevel();
    ResourceNode* first = Wood().resourceNode();
    first->Interaction(nullptr);
    ASSERT_TRUE(Wood().isWorkedOut());
    // Even with a zero respawn time the break is visible first: the spawner stays worked out until
    // a frame has run.
    Frame();
    ASSERT_FALSE(Wood().isWorkedOut());
    // Fetched again because the spawner now holds a different node; the earlier pointer still
    // refers to the broken one.
    ResourceNode* second = Wood().resourceNode();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "a fresh copy, the broken one stays";
    EXPECT_TRUE(second->IsActive());
    EXPECT_EQ(second->hitsLeft(), 1);
    EXPECT_FALSE(Wood().ruinedNodeObject()->activeSelf());
    // One hit breaks a node here, so if the old node were still connected, this call would mark
    // the spawner as worked out again.
    first->Interaction(nullptr);  // the old node no longer reaches the spawner
    EXPECT_FALSE(Wood().isWorkedOut());
}

TEST_F(NodeTest, TheShakeEndsWhereTheVisualStoodAndABreakStopsIt) {
    InitLevel();
    // Waiting matters because the rest position and the scale of 1 are read as settled values,
    // which they are not while the node is growing.
    Frames(30);  // the grow sequence has finished
    ResourceNode* node = Wood().resourceNode();
    engine::Transform& visual = *node->visual();
    const glm::vec3 rest = visual.localPosition();
    node->Interaction(nullptr);
    Frames(3);
    EXPECT_NE(visual.localPosition(), rest);
    Frames(40);
    // Compared exactly, so the shake has to restore the starting position itself and not merely
    // end close to it.
    EXPECT_EQ(visual.localPosition(), rest);
    EXPECT_EQ(visual.localScale(), glm::vec3(1.0f));

    node->Interaction(nullptr);
    Frames(3);
    // Caught in the middle of the second hit's shake, away from rest, so a shake that kept running
    // or snapped back would show up as a change.
    const glm::vec3 shaken = visual.localPosition();
    node->Interaction(nullptr);  // the third hit breaks it
    Frames(3);
    EXPECT_EQ(visual.localPosition(), shaken) << "killed where it was";
}

}  // namespace
