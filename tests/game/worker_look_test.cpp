// The worker's animator reports and its tools, on the shipped controller and "Player" template.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/data/resources.h"
#include "game/instrument.h"
#include "game/player_animator.h"
#include "tests/game/worker_level_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::Logic::Animations::CharacterAnimatorState;
using Qorv_Rillwright::Scripts::Logic::Players::PlayerAnimator;
using workertest::ResourceType;

// Adds direct access to the worker's tools on top of the shared level fixture. The animator tests
// reach their component through worker().components() in the same way.
class WorkerLook : public workertest::WorkerLevelTest {
protected:
    // Dereferences the component pointer without a check, so the tests below call it only after
    // InitLevel() has set the level up.
    Qorv_Rillwright::Scripts::Logic::Instruments::Instrument& Tools() {
        return *worker().components().Instrument;
    }
};

// One row pairs a controller name, still as text, with the state the worker's animator must report
// for its hash.
struct HashCase {
    const char* name;
    CharacterAnimatorState state;
};

class StateNames : public WorkerLook, public ::testing::WithParamInterface<HashCase> {};

TEST_P(StateNames, MapToCharacterStates) {
    InitLevel();
    const PlayerAnimator& animator = *worker().components().Animator;
    // StateFor takes a hash, so the name goes through the same StringToHash the engine offers. An
    // unknown hash must give None instead of failing.
    EXPECT_EQ(animator.StateFor(engine::Animator::StringToHash(GetParam().name)), GetParam().state);
}

// The "Speed" name maps to Run while "Run" itself maps to None, so renaming either would break
// running. "Base.Idle" shows that a name with a prefix is not taken as its last part.
INSTANTIATE_TEST_SUITE_P(Hashes, StateNames,
                         ::testing::Values(HashCase{"Idle", CharacterAnimatorState::Idle},
                                           HashCase{"Speed", CharacterAnimatorState::Run},
                                           HashCase{"HitAxe", CharacterAnimatorState::HitAxe},
                                           HashCase{"HitHummer", CharacterAnimatorState::HitHummer},
                                           HashCase{"HitPicker", CharacterAnimatorState::HitPicker},
                                           HashCase{"Victory", CharacterAnimatorState::Victory},
                                           HashCase{"Run", CharacterAnimatorState::None},
                                           HashCase{"Base.Idle", CharacterAnimatorState::None}),
                         [](const auto& info) {
                             // The test framework does not accept dots in test names, so
                             // "Base.Idle" becomes "BaseIdle". The result must still differ from
                             // the other rows' names.
                             std::string name = info.param.name;
                             std::erase(name, '.');
                             return name;
                         });

TEST_F(WorkerLook, TheControllersStatesReportWhatTheAnimatorEntersAndLeaves) {
    InitLevel();
    PlayerAnimator& animator = *worker().components().Animator;
    std::vector<CharacterAnimatorState> entered, exited;
    // Both handlers are added before the first frame, since entering Idle is itself one of the
    // reports expected below. They hold references to the local lists, which outlive the frames
    // run here.
    animator.StateEntered.Add([&](CharacterAnimatorState s) { entered.push_back(s); });
    animator.StateExited.Add([&](CharacterAnimatorState s) { exited.push_back(s); });
    Frame();
    EXPECT_EQ(animator.animatorState(), CharacterAnimatorState::Idle);
    animator.PlayHitAxe();
    // Each Play call gets its own frame, so that the animator passes through HitAxe before Victory
    // is asked for.
    Frame();
    animator.PlayVictory();
    Frame();
    EXPECT_EQ(entered, (std::vector<CharacterAnimatorState>{CharacterAnimatorState::Idle,
                                                            CharacterAnimatorState::HitAxe,
                                                            CharacterAnimatorState::Victory}));
    // Exits run one behind entries: three states were entered, and Victory is still active at the
    // end, so two were left.
    EXPECT_EQ(exited, (std::vector<CharacterAnimatorState>{CharacterAnimatorState::Idle,
                                                           CharacterAnimatorState::HitAxe}));
    EXPECT_EQ(animator.animatorState(), CharacterAnimatorState::Victory);
}

TEST_F(WorkerLook, ReportsWithoutAReaderAreDroppedAndTheReaderIsLookedForAgain) {
    engine::Object* villager = engine::Object::Create("Villager");
    auto* animator = villager->AddComponent<engine::Animator>();
    animator->SetController(
        engine::Resources::Load<engine::AnimatorController>("PlayerAnimatorController"));
    Frame();  // enters "Idle" with no reader on the object
    auto* reader = villager->AddComponent<PlayerAnimator>();
    // The entry into Idle happened before this component existed and is not replayed, so the
    // reader starts at None even though the animator is already in Idle.
    EXPECT_EQ(reader->animatorState(), CharacterAnimatorState::None);
    reader->PlayIdle();  // "Idle" again: its reporter, which found no reader before, looks again
    Frame();
    EXPECT_EQ(reader->animatorState(), CharacterAnimatorState::Idle);
    EXPECT_EQ(Errors(), "");
}

TEST_F(WorkerLook, PlayRunSetsTheSpeedFloatWithoutACrossFade) {
    InitLevel();
    Frame();
    // Running is driven by a float parameter, not by a jump to a state, so after a frame the
    // controller is still in Idle while the parameter holds 0.05.
    worker().components().Animator->PlayRun(0.05f);
    Frame();
    EXPECT_EQ(AnimatorState(), "Idle");
    EXPECT_FLOAT_EQ(worker().components().Animator->animator()->GetFloat("Speed"), 0.05f);
}

TEST_F(WorkerLook, InitHidesEveryToolAndChangeShowsOneUntilHidden) {
    InitLevel();
    for (const auto& view : Tools()._instrumentViews)
        EXPECT_FALSE(view->gameObject().activeSelf());
    Tools().Change(ResourceType::Silver);
    EXPECT_EQ(ToolShown(), "Silver");
    // Change does not swap tools: with silver on show, the request for wood is ignored. Callers
    // have to Hide first.
    Tools().Change(ResourceType::Wood);
    EXPECT_EQ(ToolShown(), "Silver") << "a shown tool stays";
    // ToolShown() names one tool, so the views are also counted to catch a second one left active
    // beside it.
    int shown = 0;
    for (const auto& view : Tools()._instrumentViews)
        shown += view->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    Tools().Hide();
    EXPECT_EQ(ToolShown(), "none");
    // Hiding with nothing shown must do no harm, and must leave Change able to show a tool again.
    Tools().Hide();
    Tools().Change(ResourceType::Wood);
    EXPECT_EQ(ToolShown(), "Wood");
}

}  // namespace
