// The worker in a level built from the shipped designer data, steered by injected touches.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "game/commands.h"
#include "game/idle_state.h"
#include "game/movement_state.h"
#include "game/resource_node.h"
#include "game/work_state.h"
#include "sdk/haptics.h"
#include "tests/game/worker_level_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::Logic::Players::Commander::BuildingConstructionCommand;
using Qorv_Rillwright::Scripts::Logic::Players::States::IdleState;
using Qorv_Rillwright::Scripts::Logic::Players::States::MovementState;
using Qorv_Rillwright::Scripts::Logic::Players::States::WorkState;
using workertest::ResourceType;

class WorkerLevel : public workertest::WorkerLevelTest {
protected:
    // States are told apart by address against the worker's own three objects, so the names hold
    // only for that worker.
    std::string StateName(const Qorv_Rillwright::Scripts::Logic::Players::States::IState* state) {
        if (state == worker().idleState()) return "idle";
        if (state == worker().movementState()) return "movement";
        if (state == worker().workState()) return "work";
        return "?";
    }
    glm::vec3 SpawnerAt(ResourceType type) const { return Spawner(type)->transform().position(); }
    // Walks to 1.2 units from the node of `type` and lets go.
    void WalkToNode(ResourceType type) {
        // A failed assert returns from this helper only: the calling test carries on with the
        // failure already recorded.
        ASSERT_TRUE(WalkTo(SpawnerAt(type), 1.2f)) << "the worker never reached the node";
    }
};

TEST_F(WorkerLevel, StartsIdleWithEveryNodeStandingAndTheStockHidden) {
    InitLevel();
    Frame();
    EXPECT_TRUE(worker().IsIn<IdleState>());
    EXPECT_EQ(AnimatorState(), "Idle");
    EXPECT_EQ(ToolShown(), "none");
    for (auto* spawner : spawners) {
        EXPECT_FALSE(spawner->isWorkedOut());
        ASSERT_NE(spawner->resourceNode(), nullptr);
        EXPECT_TRUE(spawner->resourceNode()->IsActive());
        EXPECT_FALSE(spawner->ruinedNodeObject()->activeSelf());
        // The stock bars stay hidden while nothing has been collected.
        EXPECT_FALSE(HudBarShown(spawner->GetResourceType()));
    }
    // Initialising the worker publishes its transform on the shared data asset.
    EXPECT_EQ(data->player(), &worker().transform());
    EXPECT_EQ(Errors(), "");
}

TEST_F(WorkerLevel, WalksWhereTheStickPointsAndStopsAtThePlayAreasEdge) {
    InitLevel();
    const glm::vec3 start = WorkerPosition();
    Press();
    Frame();
    Steer({1.0f, 1.0f});  // up and to the right on the screen: world +x and +z
    Frames(30);
    EXPECT_TRUE(worker().IsIn<MovementState>());
    EXPECT_EQ(AnimatorState(), "Speed");
    const glm::vec3 moved = WorkerPosition() - start;
    EXPECT_GT(moved.x, 1.0f);
    // Equal stick components must give equal travel along x and z, within a small tolerance.
    EXPECT_NEAR(moved.x, moved.z, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-6f);

    // At that speed the edge is about 2.3 s away, so most of these 5 s are spent pushing against
    // it.
    Frames(5 * 60);  // far longer than the 14 units to the edge take at 6 units per second
    EXPECT_NEAR(glm::length(WorkerPosition()), location->Radius(), 1e-3f);
    // The worker stands on the rim in the +x, +z quarter, where this direction is a tangent. As it
    // slides round towards +x, the push points more and more outwards, so its distance from the
    // origin has to be held at the radius throughout.
    Steer({1.0f, -1.0f});  // along the rim
    Frames(60);
    EXPECT_NEAR(glm::length(WorkerPosition()), location->Radius(), 1e-3f);

    Release();
    Frames(2);
    EXPECT_TRUE(worker().IsIn<IdleState>());
    EXPECT_EQ(AnimatorState(), "Idle");
    EXPECT_EQ(Errors(), "");
}

struct NodeCase {
    const char* name;
    ResourceType type;
    // The enum name ToolShown() gives for the tool in hand, which equals the name of the node's
    // type.
    const char* tool;
    // The animator state of the hit: wood has its own, while silver and gold share one.
    const char* animation;
};

class WorkerAtNode : public WorkerLevel, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(WorkerAtNode, GoesIdleWhenReleasedThenWorksWithTheNodesToolAndHitAnimation) {
    InitLevel();
    std::vector<std::string> states;
    // Subscribed after InitLevel(), so the first entry is the walk and not the idle state set up
    // at the start.
    worker().stateMachine()->StateChanged.Add(
        [&](auto* state) { states.push_back(StateName(state)); });
    WalkToNode(GetParam().type);
    ASSERT_TRUE(RunUntil([&] { return worker().IsIn<WorkState>(); }, 0.5));
    // Letting go comes between walking and working: the worker first falls back to idle, and the
    // search from there starts the work.
    EXPECT_EQ(states, (std::vector<std::string>{"movement", "idle", "work"}));
    // The tool and the animator state are read one frame after the switch to work.
    Frame();
    EXPECT_EQ(ToolShown(), GetParam().tool);
    EXPECT_EQ(AnimatorState(), GetParam().animation);
    EXPECT_EQ(worker().workState()->interactableObject(), Spawner(GetParam().type)->resourceNode());
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, WorkerAtNode,
    ::testing::Values(NodeCase{"Wood", ResourceType::Wood, "Wood", "HitAxe"},
                      NodeCase{"Silver", ResourceType::Silver, "Silver", "HitPicker"},
                      NodeCase{"Gold", ResourceType::Gold, "Gold", "HitPicker"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkerLevel, EveryImpactIsOneHitAndTheLastBreaksTheNodeIntoTheStock) {
    InitLevel();
    auto* spawner = Spawner(ResourceType::Wood);
    // Kept in a local because the spawner's own pointer becomes null once the node breaks, and the
    // checks below still need the node.
    auto* node = spawner->resourceNode();
    int impacts = 0;
    worker().AddCommandReceived([&](const auto& command) {
        // The event carries every kind of command. The cast gives null for other kinds, so only
        // interactions are counted.
        if (dynamic_cast<
                const Qorv_Rillwright::Scripts::Logic::Players::Commander::InteractionCommand*>(
                &command))
            ++impacts;
    });
    int hitsSeen = 0;
    node->NodeHit.Add([&] {
        ++hitsSeen;
        // The node lowers its count before raising the event: the first hit sees 2 left and the
        // third sees 0.
        EXPECT_EQ(node->hitsLeft(), 3 - hitsSeen);
    });
    WalkToNode(ResourceType::Wood);
    ASSERT_TRUE(RunUntil([&] { return spawner->isWorkedOut(); }, 5.0));
    // Equal counts show that each impact command caused exactly one hit, with none lost or
    // doubled.
    EXPECT_EQ(impacts, 3);
    EXPECT_EQ(hitsSeen, 3);
    EXPECT_FALSE(node->IsActive());
    // With the collider off, the worker's search no longer finds the broken node, which is what
    // lets it go idle a frame later.
    EXPECT_FALSE(node->collider()->enabled());
    EXPECT_TRUE(spawner->ruinedNodeObject()->activeSelf());
    EXPECT_EQ(spawner->resourceNode(), nullptr);
    Frame();
    EXPECT_TRUE(worker().IsIn<IdleState>());
    EXPECT_EQ(ToolShown(), "none");

    // Three hits of three pickups each, all in the air or on their way to the worker.
    EXPECT_EQ(PickupsOut() + Count(ResourceType::Wood), 9);
    // Pickups leave the count when they return to the pool. Waiting for zero means that all nine
    // have landed, so the stock can be checked exactly.
    ASSERT_TRUE(RunUntil([&] { return PickupsOut() == 0; }, 3.0));
    EXPECT_EQ(Count(ResourceType::Wood), 9);
    EXPECT_TRUE(HudBarShown(ResourceType::Wood));
    EXPECT_EQ(HudText(ResourceType::Wood), "9");
    EXPECT_EQ(Count(ResourceType::Silver), 0);
    EXPECT_EQ(Errors(), "");
}

TEST_F(WorkerLevel, ABrokenNodeStandsAgainAfterItsRespawnTime) {
    InitLevel();
    auto* spawner = Spawner(ResourceType::Gold);
    WalkToNode(ResourceType::Gold);
    ASSERT_TRUE(RunUntil([&] { return spawner->isWorkedOut(); }, 5.0));
    // Held so that the same ruin can be checked after the respawn.
    auto* broken = spawner->ruinedNodeObject();
    // Read from the asset, so the test follows the designer's value when it changes.
    const float respawn = NodeData(ResourceType::Gold)->TimeToRespawn;
    // The two waits bracket the respawn: the node must still be down 0.1 s before its time, and
    // must be up within the 12 frames after that.
    ASSERT_FALSE(RunUntil([&] { return !spawner->isWorkedOut(); }, respawn - 0.1));
    ASSERT_TRUE(RunUntil([&] { return !spawner->isWorkedOut(); }, 0.2));
    ASSERT_NE(spawner->resourceNode(), nullptr);
    EXPECT_TRUE(spawner->resourceNode()->IsActive());
    EXPECT_FALSE(broken->activeSelf());
    // The worker stands right there, so the next frame's search puts it to work again.
    ASSERT_TRUE(RunUntil([&] { return worker().IsIn<WorkState>(); }, 0.1));
    EXPECT_EQ(worker().workState()->interactableObject(), spawner->resourceNode());
    EXPECT_EQ(Errors(), "");
}

TEST_F(WorkerLevel, ABuildingCommandWorksWithoutAToolForItsTimeWhileTheStickIsIgnored) {
    InitLevel();
    Press();
    Frame();
    Steer({0.0f, 1.0f});
    Frames(20);
    ASSERT_TRUE(worker().IsIn<MovementState>());
    engine::Object* pillar = engine::Object::Create("Pillar");
    // Placed along -x while the stick points along +z, so the facing checked later can only come
    // from the pillar.
    pillar->transform().SetPosition(WorkerPosition() + glm::vec3(-3.0f, 0.0f, 0.0f));
    // Drops earlier haptics, so the check below sees only the one that the command plays.
    sdk::Haptics::Reset();

    worker().Command(BuildingConstructionCommand(1.0f, &pillar->transform()));
    EXPECT_TRUE(worker().IsIn<WorkState>());
    EXPECT_TRUE(worker().workState()->isBuilding());
    // A tool entry of type None is active during building, unlike the lower-case "none" expected
    // when the work is over.
    EXPECT_EQ(ToolShown(), "None");
    EXPECT_EQ(sdk::Haptics::played(), std::vector<sdk::HapticTypes>{sdk::HapticTypes::Success});
    const glm::vec3 at = WorkerPosition();
    // 50 of the 60 frames of building time, so the work is still going on. The quarter turn needs
    // only about 0.25 s at 360 degrees per second and is long finished.
    Frames(50);  // the finger still pushes up
    EXPECT_TRUE(worker().IsIn<WorkState>());
    EXPECT_EQ(AnimatorState(), "HitHummer");
    EXPECT_NEAR(glm::length(WorkerPosition() - at), 0.0f, 1e-5f);
    const glm::vec3 facing = worker().transform().forward();
    EXPECT_NEAR(facing.x, -1.0f, 1e-3f) << "turned towards the pillar";

    // About 10 frames of building remain, and 0.3 s allows 18.
    ASSERT_TRUE(RunUntil([&] { return !worker().IsIn<WorkState>(); }, 0.3));
    EXPECT_FALSE(worker().workState()->isBuilding());
    EXPECT_EQ(ToolShown(), "none");
    Frames(2);  // idle, then the pushed stick runs again
    EXPECT_TRUE(worker().IsIn<MovementState>());
    EXPECT_EQ(Errors(), "");
}

}  // namespace
