// The worker's turning, its stick handling and its commands, on the shipped "Player" template.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "game/commands.h"
#include "game/idle_state.h"
#include "game/movement_state.h"
#include "game/work_state.h"
#include "sdk/haptics.h"
#include "tests/game/worker_level_fixture.h"

namespace {

namespace math = engine::math;
using Qorv_Rillwright::Scripts::Logic::Players::Commander::BuildingConstructionCommand;
using Qorv_Rillwright::Scripts::Logic::Players::Commander::InteractionCommand;
using Qorv_Rillwright::Scripts::Logic::Players::States::IdleState;
using Qorv_Rillwright::Scripts::Logic::Players::States::MovementState;
using Qorv_Rillwright::Scripts::Logic::Players::States::WorkState;

constexpr double kStep = 0.02;  // one frame = one physics step

// These readings go through worker(), which dereferences the pointer that InitLevel() fills, so
// they are valid only after it has run.
class WorkerControl : public workertest::WorkerLevelTest {
protected:
    // In degrees, with 0 facing +z and 90 facing +x, the convention the expected yaws in the table
    // below use.
    float Yaw() const { return math::QuatToEuler(worker().transform().rotation()).y; }
    void FaceYaw(float degrees) {
        worker().transform().SetRotation(math::AngleAxis(degrees, math::kUp));
    }
    float SpeedFloat() const {
        return worker().components().Animator->animator()->GetFloat("Speed");
    }
    // Names of the clips playing now, most recently started last.
    std::vector<std::string> ClipsPlaying() {
        std::vector<std::string> names;
        for (auto* source : world().FindAllOfType<engine::AudioSource>())
            if (source->isPlaying() && source->clip() != nullptr)
                names.push_back(source->clip()->name());
        return names;
    }
    // Matches by clip name, so it holds as soon as one playing source has the clip, however many
    // others are playing.
    bool Playing(const std::string& clip) {
        const auto names = ClipsPlaying();
        return std::find(names.begin(), names.end(), clip) != names.end();
    }
};

struct TurnCase {
    const char* name;
    float startYaw;
    glm::vec3 direction;
    // Yaw in degrees after a single 0.02 s step, so it differs from startYaw by 7.2 at most.
    float yawAfterOneStep;
};

class WorkerTurn : public WorkerControl, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(WorkerTurn, TurnsAboutTheVerticalByAtMost360DegreesPerSecondOfFixedStep) {
    InitLevel();
    Frame(kStep);
    FaceYaw(GetParam().startYaw);
    // The request only takes effect in the frame that follows, which is why the yaw is read after
    // exactly one more step.
    worker().RotateToTarget(GetParam().direction);
    Frame(kStep);
    EXPECT_NEAR(Yaw(), GetParam().yawAfterOneStep, 1e-3f);
    // An up vector still on the y axis shows that the turn added no pitch or roll, which matters
    // for the direction that has a height.
    const glm::vec3 up = worker().transform().up();
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
}

// The direction (1, 0, 0) lies at yaw 90: from 0 the step covers 7.2 degrees, while from 85 only 5
// remain, so the turn ends on 90 without overshooting. The direction (-1, 0, 1) lies at yaw -45,
// which is 55 degrees below 10, so the short way gives 10 - 7.2 = 2.8. A zero or nearly zero
// direction has no usable heading and leaves the 30 degrees alone.
INSTANTIATE_TEST_SUITE_P(
    Directions, WorkerTurn,
    ::testing::Values(TurnCase{"ZeroLeavesTheRotation", 30.0f, {0, 0, 0}, 30.0f},
                      TurnCase{"TinyLeavesTheRotation", 30.0f, {9e-6f, 0, 0}, 30.0f},
                      TurnCase{"FarTargetTurns7point2Degrees", 0.0f, {1, 0, 0}, 7.2f},
                      TurnCase{"HeightIsIgnored", 0.0f, {1, 5, 0}, 7.2f},
                      TurnCase{"NearTargetIsReachedExactly", 85.0f, {1, 0, 0}, 90.0f},
                      TurnCase{"TurnsTheShortWay", 10.0f, {-1, 0, 1}, 2.8f}),
    [](const auto& info) { return std::string(info.param.name); });

struct StickCase {
    const char* name;
    // A fraction of the stick's reach of 100 pixels: 0.05 drags the finger 5 pixels.
    float length;
    bool moves;
    // For the moving cases this is the larger of length and 0.8, so 0.3 becomes 0.8 and 0.9 stays
    // 0.9.
    float effective;  // the length used for speed and the "Speed" float
};

class WorkerStick : public WorkerControl, public ::testing::WithParamInterface<StickCase> {};

TEST_P(WorkerStick, MovesBeyondTheDeadZoneAtNoLessThanEightTenthsOfItsSpeed) {
    InitLevel();
    Press();
    Frame(kStep);
    Steer({0.0f, 1.0f}, GetParam().length);
    Frame(kStep);  // the stick moves; idle switches to movement when it is pushed
    // Taken after the frame that switches state, so the difference below covers exactly one step
    // of movement.
    const glm::vec3 before = WorkerPosition();
    Frame(kStep);
    const float speed = worker().playerProps().Speed;
    // Inside the dead zone the position must be exactly unchanged, hence the comparison without a
    // tolerance.
    if (!GetParam().moves) {
        EXPECT_TRUE(worker().IsIn<IdleState>());
        EXPECT_EQ(WorkerPosition(), before);
        return;
    }
    EXPECT_TRUE(worker().IsIn<MovementState>());
    // At a speed of 6, for example, a stick length of 0.3 gives 6 * 0.02 * 0.8 = 0.096 units.
    EXPECT_NEAR(WorkerPosition().z - before.z, speed * kStep * GetParam().effective, 1e-4f);
    EXPECT_NEAR(SpeedFloat(), GetParam().effective, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Lengths, WorkerStick,
                         ::testing::Values(StickCase{"InsideTheDeadZone", 0.05f, false, 0.0f},
                                           StickCase{"AtTheDeadZone", 0.1f, true, 0.8f},
                                           StickCase{"Short", 0.3f, true, 0.8f},
                                           StickCase{"Middle", 0.9f, true, 0.9f},
                                           StickCase{"Full", 1.0f, true, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkerControl, IsKeptWithinTheRadiusMeasuredFromTheOrigin) {
    location->SetRadius(10.0f);
    InitLevel();
    // Only 0.1 units short of the limit, so at 6 units per second the first full step of 0.12
    // would end at 10.02 and has to be pulled back to 10.
    worker().transform().SetPosition({9.9f, 0.0f, 0.0f});
    Press();
    Frame(kStep);
    Steer({1.0f, 0.0f});
    Frames(3, kStep);
    EXPECT_NEAR(WorkerPosition().x, 10.0f, 1e-5f);
    EXPECT_NEAR(WorkerPosition().z, 0.0f, 1e-5f);
}

TEST_F(WorkerControl, ReleasingTheStickStopsTheStepSoundAndGoesIdle) {
    InitLevel();
    Press();
    Frame(kStep);
    Steer({0.0f, 1.0f});
    Frames(3, kStep);
    ASSERT_TRUE(worker().IsIn<MovementState>());
    EXPECT_TRUE(Playing("ClipMove"));
    Release();
    Frames(2, kStep);
    EXPECT_TRUE(worker().IsIn<IdleState>());
    EXPECT_FALSE(Playing("ClipMove"));
    EXPECT_LT(SpeedFloat(), 0.1f);
    // The animator's state is read one frame later than the float, since the transition to "Idle"
    // follows the drop in "Speed".
    Frame(kStep);
    EXPECT_EQ(AnimatorState(), "Idle");
}

TEST_F(WorkerControl, ABuildingCommandWhileIdleSwitchesToWork) {
    InitLevel();
    Frame();
    ASSERT_TRUE(worker().IsIn<IdleState>());
    // No frame runs between the command and the checks, so the state has to change inside the
    // call. A null target is accepted.
    worker().Command(BuildingConstructionCommand(0.5f, nullptr));
    EXPECT_TRUE(worker().IsIn<WorkState>());
    EXPECT_TRUE(worker().workState()->isBuilding());
}

TEST_F(WorkerControl, ABuildingOfNoTimeEndsInsideTheCommand) {
    InitLevel();
    Frame();
    // With no time to wait, the work state is entered and left again within this one call, so no
    // tool may stay in the worker's hand.
    worker().Command(BuildingConstructionCommand(0.0f, nullptr));
    EXPECT_TRUE(worker().IsIn<IdleState>());
    EXPECT_FALSE(worker().workState()->isBuilding());
    EXPECT_EQ(ToolShown(), "none");
}

TEST_F(WorkerControl, AHitWithNothingStoredPlaysOnlyTheDefaultSoundAndNoHaptic) {
    InitLevel();
    Frame();
    worker().Command(BuildingConstructionCommand(1.0f, nullptr));
    // The building command plays a haptic of its own, so the record is cleared to leave only what
    // the hit adds.
    sdk::Haptics::Reset();
    worker().HitLogicEvent();
    EXPECT_EQ(ClipsPlaying().back(), "ClipHitDefault");
    EXPECT_TRUE(sdk::Haptics::played().empty());
}

TEST_F(WorkerControl, AHitOnANodePlaysTheSoftImpactAndTheToolsSound) {
    InitLevel();
    ASSERT_TRUE(WalkTo(Spawner(workertest::ResourceType::Silver)->transform().position(), 1.2f));
    // The worker is idle after letting go and finds the node by its own search, which gets up to
    // 30 frames here.
    ASSERT_TRUE(RunUntil([&] { return worker().IsIn<WorkState>(); }, 0.5));
    sdk::Haptics::Reset();
    worker().HitLogicEvent();
    EXPECT_EQ(ClipsPlaying().back(), "ClipHitPicker");
    // Comparing whole vectors fixes the order and the count as well: the soft impact first, then
    // the light one, and nothing else.
    EXPECT_EQ(sdk::Haptics::played(),
              (std::vector<sdk::HapticTypes>{sdk::HapticTypes::SoftImpact,
                                             sdk::HapticTypes::LightImpact}));
}

TEST_F(WorkerControl, PushingTheStickNextToANodeGoesThroughMovementToWorkAndBackInTwoFrames) {
    InitLevel();
    auto* node = Spawner(workertest::ResourceType::Wood)->resourceNode();
    // One unit from the node is close enough to work on it, so the collider alone decides whether
    // the search finds it.
    worker().transform().SetPosition(node->transform().position() + glm::vec3(1.0f, 0.0f, 0.0f));
    node->collider()->SetEnabled(false);  // out of the search until the stick is pushed
    Press();
    Frame(kStep);
    Steer({1.0f, 0.0f});
    node->collider()->SetEnabled(true);
    std::vector<const void*> entered;
    // Added after the first frame, so only changes caused by the push are recorded.
    worker().stateMachine()->StateChanged.Add([&](auto* state) { entered.push_back(state); });
    Frame(kStep);
    // Both changes happen within a single frame: the push starts movement, whose search finds the
    // node at once and hands over to work.
    EXPECT_EQ(entered, (std::vector<const void*>{worker().movementState(), worker().workState()}));
    // The stick is still pushed, so the next frame takes the worker out of work again.
    Frame(kStep);
    EXPECT_TRUE(worker().IsIn<MovementState>());
}

}  // namespace
