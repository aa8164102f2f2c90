// Villagers: the run to the finish point in three dimensions, the stop short of it, the looks,
// and the animator's reports.
#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/anim/animator.h"
#include "engine/data/content.h"
#include "engine/data/resources.h"
#include "game/level_registration.h"
#include "game/villager.h"
#include "game/worker_registration.h"
#include "tests/game/worker_level_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::Logic::Animations::CharacterAnimatorState;
using Qorv_Rillwright::Scripts::Logic::Villagers::Villager;
using Qorv_Rillwright::Scripts::Logic::Villagers::VillagerAnimator;

// The frame length that the expected counts in RunCase are based on.
constexpr double kFrame = 1.0 / 60.0;

// Builds villagers from components in an otherwise empty scene, with one shared finish object that
// tests move before or during a run.
class VillagerTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        // Has to come before MakeVillager, which loads the animator controller from this content
        // folder.
        engine::Content::SetRoot(workertest::ShippedContent());
        Qorv_Rillwright::Scripts::Logic::Players::RegisterWorkerTypes();
        Qorv_Rillwright::Scripts::RegisterLevelTypes();
        BootEmptyScenes({"First"});
        finish_ = world().CreateObject("Finish");
    }
    // The content root is static and would carry over into later tests in the same process, so it
    // is set back.
    void TearDown() override { engine::Content::SetRoot("content"); }

    // A villager as the level scenes place one: animator, its reader and the mover.
    Villager* MakeVillager(const glm::vec3& at) {
        engine::Object* object = world().CreateObject("Villager");
        object->transform().SetPosition(at);
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetController(
            engine::Resources::Load<engine::AnimatorController>("VillagerAnimatorController"));
        villager_animator_ = object->AddComponent<VillagerAnimator>();
        auto* villager = object->AddComponent<Villager>();
        villager->SetAnimator(villager_animator_);
        // One frame lets the animator start, so that tests can read "Idle" before the run begins.
        Frame();
        return villager;
    }
    float Distance(const Villager& v) const {
        return glm::distance(v.transform().position(), finish_->transform().position());
    }
    // Reads the villager made last, because MakeVillager overwrites villager_animator_.
    std::string AnimatorState() const { return villager_animator_->animator()->currentStateName(); }

    engine::Object* finish_ = nullptr;
    VillagerAnimator* villager_animator_ = nullptr;
};

struct RunCase {
    const char* name;
    glm::vec3 start;
    glm::vec3 finish;
    float speed;
    // Frames are counted while isMoving() holds, including the one whose step brings the villager
    // within the stop distance.
    int frames_to_stop;  // frames of 1/60 s until it celebrates
};

class VillagerRun : public VillagerTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(VillagerRun, RunsStraightAtThePointAndStopsShortOfIt) {
    const RunCase& c = GetParam();
    finish_->transform().SetPosition(c.finish);
    Villager* villager = MakeVillager(c.start);
    villager->SetMoveSpeed(c.speed);
    EXPECT_EQ(AnimatorState(), "Idle");
    const float start_distance = Distance(*villager);
    villager->MoveTo(&finish_->transform());
    int frames = 0;
    // The cap of 600 frames, 10 s, ends the loop if the villager fails to stop. The longest case
    // needs 117.
    for (; villager->isMoving() && frames < 600; ++frames) {
        Frame(kFrame);
        // Every point of the run lies on the straight line to the finish, height included.
        const glm::vec3 along = glm::normalize(c.finish - c.start);
        // Taking away the part of the offset that lies along the line leaves the sideways error,
        // which should be near zero.
        const glm::vec3 off = villager->transform().position() - c.start;
        EXPECT_LT(glm::length(off - along * glm::dot(off, along)), 1e-3f);
    }
    EXPECT_EQ(frames, c.frames_to_stop);
    // The villager stops after the step that takes it inside the stop distance, so it can end at
    // most one step further in: 6.5 / 60, about 0.108.
    const float step = c.speed * static_cast<float>(kFrame);
    EXPECT_LT(Distance(*villager), Villager::kStopDistance);
    // The min covers a start that is already inside. From 3 units away it may end no nearer than 3
    // minus one step.
    EXPECT_GE(Distance(*villager),
              std::min(start_distance, Villager::kStopDistance) - step - 1e-3f);
    // The animator shows the change to "Victory" one frame after the movement has ended.
    Frame();
    EXPECT_EQ(AnimatorState(), "Victory");
    EXPECT_EQ(villager_animator_->animatorState(), CharacterAnimatorState::Victory);
    const glm::vec3 stopped = villager->transform().position();
    Frames(30);
    EXPECT_EQ(villager->transform().position(), stopped);
}

// A count is the distance beyond 4 divided by the step, rounded up. At 3.1 per second the step is
// 0.0517, and 6 / 0.0517 is 116.1, so 117 frames. The raised finish gives 3.81 / 0.108, about
// 35.2, so 36.
INSTANTIATE_TEST_SUITE_P(
    Runs, VillagerRun,
    ::testing::Values(
        // 6 units to cover at 6.5 per second: 56 steps of 0.108 leave less than 4.
        RunCase{"TenUnitsAway", {10, 0, 0}, {0, 0, 0}, 6.5f, 56},
        RunCase{"AlreadyCloseTakesOneStep", {3, 0, 0}, {0, 0, 0}, 6.5f, 1},
        // The height counts: 5 across and 6 up is 7.81 away.
        RunCase{"RaisedFinishCountsItsHeight", {5, 0, 0}, {0, 6, 0}, 6.5f, 36},
        RunCase{"SlowerDesignerSpeed", {10, 0, 0}, {0, 0, 0}, 3.1f, 117}),
    [](const auto& info) { return rwtest::CaseName(info.param.name); });

TEST_F(VillagerTest, FacesTheFinishWhileRunning) {
    finish_->transform().SetPosition({0, 0, 10});
    Villager* villager = MakeVillager({0, 0, 0});
    villager->MoveTo(&finish_->transform());
    // The finish is 10 units away, so after two frames the villager is still running and the
    // animator has had time to reach "Speed".
    Frames(2);
    const glm::vec3 forward = villager->transform().forward();
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
    EXPECT_EQ(AnimatorState(), "Speed");
}

// The turn uses the ground direction only, which has no length here, so the rotation stays. The
// movement uses all three axes and still goes up.
TEST_F(VillagerTest, AFinishStraightAboveKeepsTheRotation) {
    finish_->transform().SetPosition({0, 9, 0});
    Villager* villager = MakeVillager({0, 0, 0});
    const glm::quat before = villager->transform().rotation();
    villager->MoveTo(&finish_->transform());
    Frame();
    EXPECT_TRUE(villager->isMoving());
    EXPECT_EQ(villager->transform().rotation(), before);
    EXPECT_GT(villager->transform().position().y, 0.0f);
}

TEST_F(VillagerTest, NoTargetOrAGoneTargetLeavesItStanding) {
    Villager* villager = MakeVillager({10, 0, 0});
    villager->MoveTo(nullptr);
    EXPECT_FALSE(villager->isMoving());
    villager->MoveTo(&finish_->transform());
    Frame();
    // Destroyed in the middle of a run. The villager must notice on its next frame and stop where
    // it is, without an error.
    world().DestroyImmediate(finish_);
    const glm::vec3 at = villager->transform().position();
    Frames(3);
    EXPECT_FALSE(villager->isMoving());
    EXPECT_EQ(villager->transform().position(), at);
    EXPECT_EQ(log().ErrorCount(), 0u)
        << ::testing::PrintToString(log().Texts(engine::LogLevel::Error));
}

TEST_F(VillagerTest, TheAnimatorMapsItsThreeStatesAndKeepsTheStateOnExit) {
    // The returned villager is not needed. The call is made because it sets villager_animator_.
    MakeVillager({0, 0, 0});
    VillagerAnimator& animator = *villager_animator_;
    struct Mapping {
        const char* state;
        CharacterAnimatorState expected;
    };
    // "HitAxe" stands for a state outside the three known ones, which maps to None.
    for (const Mapping& m : {Mapping{"Idle", CharacterAnimatorState::Idle},
                             Mapping{"Speed", CharacterAnimatorState::Run},
                             Mapping{"Victory", CharacterAnimatorState::Victory},
                             Mapping{"HitAxe", CharacterAnimatorState::None}})
        EXPECT_EQ(animator.StateFor(engine::Animator::StringToHash(m.state)), m.expected)
            << m.state;

    std::vector<CharacterAnimatorState> exited;
    animator.StateExited.Add([&](CharacterAnimatorState s) { exited.push_back(s); });
    // Reports the new state's entry before the old state's exit. The exit must pass on Run, the
    // state that was left, without overwriting Victory as the current one.
    animator.EnteredState(engine::Animator::StringToHash("Victory"));
    animator.ExitedState(engine::Animator::StringToHash("Speed"));
    EXPECT_EQ(exited, std::vector<CharacterAnimatorState>{CharacterAnimatorState::Run});
    EXPECT_EQ(animator.animatorState(), CharacterAnimatorState::Victory);
}

}  // namespace
