/*
 * Steps one Animator, built from the controller below, in 0.25 s frames and checks its current
 * state, its normalized time and the recorded enter and exit calls. Tests set parameters or
 * request a state between frames and then step, because both take effect in the next update. Most
 * expected values follow from the clip lengths: a frame is a quarter of Idle, half of Speed and an
 * eighth of Victory. Blends keep the source as the current state until they end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/world.h"
#include "tests/engine/anim/anim_test_support.h"

namespace {

using animtest::AnimatorTest;
using animtest::StateRecorder;
using engine::Animator;
using ::testing::ElementsAre;

// Idle <-> Speed by a float, any-state "Hit" by a trigger, Hit -> Idle at its exit time, and a
// blended "Victory" entered from Idle by a bool.
const char* kController = R"({
  "defaultState": "Idle",
  "parameters": [ {"name": "Speed", "type": "Float"},
                  {"name": "Hit", "type": "Trigger"},
                  {"name": "Won", "type": "Bool"},
                  {"name": "Combo", "type": "Int"} ],
  "states": [
    {"name": "Idle", "clip": {"length": 1, "loop": true}, "behaviours": ["Tests.StateRecorder"]},
    {"name": "Speed", "clip": {"length": 0.5, "loop": true}, "behaviours": ["Tests.StateRecorder"]},
    {"name": "Hit", "clip": {"length": 1}, "behaviours": ["Tests.StateRecorder"]},
    {"name": "Victory", "clip": {"length": 2, "loop": true}, "behaviours": ["Tests.StateRecorder"]},
    {"name": "Combo", "clip": {"length": 1}, "behaviours": ["Tests.StateRecorder"]} ],
  "transitions": [
    {"anyState": true, "to": "Hit", "conditions": [{"parameter": "Hit", "mode": "If"}]},
    {"from": "Idle", "to": "Speed",
     "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
    {"from": "Speed", "to": "Idle",
     "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]},
    {"from": "Idle", "to": "Victory", "duration": 0.5,
     "conditions": [{"parameter": "Won", "mode": "If"}]},
    {"from": "Idle", "to": "Combo",
     "conditions": [{"parameter": "Combo", "mode": "Equals", "threshold": 3}]},
    {"from": "Hit", "to": "Idle", "hasExitTime": true, "exitTime": 0.75} ]
})";

class AnimatorStateTest : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        // The list is static and shared by all recorders, so each test sets it afresh before its
        // animator is made.
        StateRecorder::names = {"Idle", "Speed", "Hit", "Victory", "Combo"};
        animator = MakeAnimator(kController);
    }
    std::string State() const { return animator->currentStateName(); }
    Animator* animator = nullptr;
};

TEST_F(AnimatorStateTest, FirstUpdateEntersTheDefaultState) {
    // Before the first update the state info already answers for the default state, while the
    // current state's name is still empty and no enter call has been made.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_EQ(State(), "") << "nothing plays before the first update";
    Frame(0.25);
    EXPECT_EQ(State(), "Idle");
    EXPECT_THAT(*trace, ElementsAre("enter:Idle"));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().shortNameHash,
              Animator::StringToHash("Idle"));
    // The full path puts "Base." before the state name, although the controller text mentions no
    // such prefix.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo().fullPathHash,
              Animator::StringToHash("Base.Idle"));
}

TEST_F(AnimatorStateTest, CrossFadeReportsExitThenEnterWithShortNameHashes) {
    Frame(0.25);
    animator->CrossFade(Animator::StringToHash("Victory"), 0.0f);
    EXPECT_EQ(State(), "Idle") << "applied at the next update";
    Frame(0.25);
    EXPECT_THAT(*trace, ElementsAre("enter:Idle", "exit:Idle", "enter:Victory"));
    // CrossFade to the state that is already playing restarts it, with an exit and an enter; Play
    // without a time does not.
    animator->CrossFade(Animator::StringToHash("Victory"), 0.0f);  // restart
    Frame(0.25);
    EXPECT_THAT(*trace, ElementsAre("enter:Idle", "exit:Idle", "enter:Victory", "exit:Victory",
                                    "enter:Victory"));
    // The restarted state advances in the update that starts it: 0.25 s of a 2 s clip is 0.125.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.125f);
}

TEST_F(AnimatorStateTest, LastRequestOfAFrameWins) {
    Frame(0.25);
    // The second request replaces the first before any update sees it, so Victory gets neither an
    // enter nor an exit.
    animator->CrossFade("Victory", 0.0f);
    animator->CrossFade("Combo", 0.0f);
    Frame(0.25);
    EXPECT_THAT(*trace, ElementsAre("enter:Idle", "exit:Idle", "enter:Combo"));
}

TEST_F(AnimatorStateTest, PlayOfThePlayingStateDoesNothingUnlessATimeIsGiven) {
    Frame(0.25);
    // With no time given this is ignored, and Idle runs on to 0.5 after two frames of its 1 s
    // clip.
    animator->Play("Idle");
    Frame(0.25);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    // An explicit time, even 0, forces a restart: Idle is exited and entered again, then advances
    // to 0.25 in the same update.
    animator->Play("Idle", 0.0f);
    Frame(0.25);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
    EXPECT_THAT(*trace, ElementsAre("enter:Idle", "exit:Idle", "enter:Idle"));
}

TEST_F(AnimatorStateTest, FloatParameterDrivesTransitionsBothWays) {
    Frame(0.25);
    // Greater is strict: a value equal to the 0.1 threshold does not take the transition.
    animator->SetFloat("Speed", 0.1f);  // not above the threshold
    Frame(0.25);
    EXPECT_EQ(State(), "Idle");
    animator->SetFloat("Speed", 0.6f);
    Frame(0.25);
    EXPECT_EQ(State(), "Speed");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f)
        << "a transition's destination starts at 0 and advances next update";
    // Speed's clip is 0.5 s long, so this one frame takes it from 0 to 0.5. A state entered by
    // CrossFade would already have advanced in the update before.
    Frame(0.25);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    animator->SetFloat("Speed", 0.0f);
    Frame(0.25);
    EXPECT_EQ(State(), "Idle");
    EXPECT_THAT(*trace,
                ElementsAre("enter:Idle", "exit:Idle", "enter:Speed", "exit:Speed", "enter:Idle"));
}

TEST_F(AnimatorStateTest, IntegerEqualsCondition) {
    Frame(0.25);
    animator->SetInteger("Combo", 2);
    Frame(0.25);
    EXPECT_EQ(State(), "Idle");
    animator->SetInteger("Combo", 3);
    Frame(0.25);
    EXPECT_EQ(State(), "Combo");
}

TEST_F(AnimatorStateTest, TriggerIsConsumedByTheTransitionThatTakesIt) {
    Frame(0.25);
    // A trigger can be read through GetBool, which shows it as set until a transition uses it up.
    animator->SetTrigger("Hit");
    EXPECT_TRUE(animator->GetBool("Hit"));
    Frame(0.25);
    EXPECT_EQ(State(), "Hit");
    EXPECT_FALSE(animator->GetBool("Hit"));
    Frame(0.25);
    EXPECT_EQ(State(), "Hit") << "no self transition by default";
}

TEST_F(AnimatorStateTest, ExitTimeTransitionFiresInTheUpdateThatPassesIt) {
    Frame(0.25);
    animator->SetTrigger("Hit");
    Frame(0.25);  // Hit at 0
    // Hit goes from 0 to 0.25 and then 0.5, still short of the exit time of 0.75. The transition
    // has no conditions, so time alone decides.
    Frames(2, 0.25);
    EXPECT_EQ(State(), "Hit");  // 0.5
    Frame(0.25);                // passes 0.75
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorStateTest, BlendEntersTheDestinationAtOnceAndExitsTheSourceAtItsEnd) {
    Frame(0.25);
    animator->SetBool("Won", true);
    // The blend starts in this update. Idle stays the current state and Victory is reported as the
    // next one, yet Victory's enter call has already been made.
    Frame(0.25);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(State(), "Idle");
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo().IsName("Victory"));
    EXPECT_THAT(*trace, ElementsAre("enter:Idle", "enter:Victory"));
    Frame(0.25);
    EXPECT_TRUE(animator->IsInTransition());
    // Two frames after the start the 0.5 s blend is complete. Victory has been playing during it,
    // so it stands at 0.5 s of 2 s, which is 0.25, and only now is Idle exited.
    Frame(0.25);  // 0.5 s of blend
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(State(), "Victory");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
    EXPECT_THAT(*trace, ElementsAre("enter:Idle", "enter:Victory", "exit:Idle"));
}

TEST_F(AnimatorStateTest, CrossFadeDurationIsAFractionOfTheCurrentClip) {
    Frame(0.25);
    animator->CrossFade("Combo", 0.75f);  // Idle is 1 s long: a 0.75 s blend
    // A requested blend counts its first update, so these two frames cover 0.5 s of 0.75 s and the
    // third ends it. A blend started by a condition would need one frame more.
    Frames(2, 0.25);  // a requested blend starts and advances in the same update
    EXPECT_TRUE(animator->IsInTransition());
    Frame(0.25);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(State(), "Combo");
}

TEST_F(AnimatorStateTest, RequestDuringABlendEndsItFirst) {
    Frame(0.25);
    animator->SetBool("Won", true);
    Frame(0.25);
    animator->SetBool("Won", false);
    // The request cuts the running blend short: Idle is exited and Victory becomes current, then
    // Victory is exited for Combo. Each state that was entered gets its exit, in that order.
    animator->CrossFade("Combo", 0.0f);
    Frame(0.25);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(State(), "Combo");
    EXPECT_THAT(*trace, ElementsAre("enter:Idle", "enter:Victory", "exit:Idle", "exit:Victory",
                                    "enter:Combo"));
}

TEST_F(AnimatorStateTest, UnknownNamesAreReportedOnceAndChangeNothing) {
    Frame(0.25);
    // Nine faulty calls of three kinds (unknown parameter, wrong parameter type, unknown state)
    // give three errors, one for each kind, however often they repeat.
    for (int i = 0; i < 3; ++i) {
        animator->SetFloat("Nope", 1.0f);
        animator->SetFloat("Won", 1.0f);  // a bool
        animator->CrossFade("Missing", 0.0f);
    }
    // Reading the unknown parameter gives 0 and adds nothing to the error count checked below.
    EXPECT_FLOAT_EQ(animator->GetFloat("Nope"), 0.0f);
    Frame(0.25);
    EXPECT_EQ(State(), "Idle");
    EXPECT_EQ(log().ErrorCount(), 3u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "'Nope'"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no state with hash"));
}

TEST_F(AnimatorStateTest, DeactivationResetsStateAndParameters) {
    Frame(0.25);
    animator->SetFloat("Speed", 1.0f);
    Frame(0.25);
    ASSERT_EQ(State(), "Speed");
    // The reset happens inside SetActive, before another frame runs, so the parameter reads 0 at
    // once. Speed gets no exit call, as the trace at the end shows.
    object->SetActive(false);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
    Frame(0.25);
    object->SetActive(true);
    // The animator starts over: its first update after reactivation enters Idle again, and Speed
    // at 0 keeps it there.
    Frame(0.25);
    EXPECT_EQ(State(), "Idle");
    EXPECT_THAT(*trace, ElementsAre("enter:Idle", "exit:Idle", "enter:Speed", "enter:Idle"));
}

TEST_F(AnimatorStateTest, KeepStateOnDisableResumesWhereItWas) {
    animator->SetKeepStateOnDisable(true);
    Frame(0.25);
    object->SetActive(false);
    // These four frames add no time. One frame before and one after make 0.5 of Idle's 1 s clip,
    // and with no reset there is no second enter call.
    Frames(4, 0.25);  // not updated while inactive
    object->SetActive(true);
    Frame(0.25);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    EXPECT_THAT(*trace, ElementsAre("enter:Idle"));
}

TEST_F(AnimatorStateTest, InstantiatedCopiesGetTheirOwnBehaviourInstances) {
    // Behaviour instances exist before the first update and are looked up by the hash of their
    // state's name.
    auto* original_behaviour =
        animator->GetBehaviour<StateRecorder>(Animator::StringToHash("Idle"));
    ASSERT_NE(original_behaviour, nullptr);
    engine::Object* copy = engine::Instantiate(*object);
    auto* copied = copy->GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    auto* copy_behaviour = copied->GetBehaviour<StateRecorder>(Animator::StringToHash("Idle"));
    ASSERT_NE(copy_behaviour, nullptr);
    EXPECT_NE(copy_behaviour, original_behaviour);
    // Both animators enter Idle in this frame. One enter on each instance shows that the copy's
    // calls go to its own behaviour and not to the source's.
    Frame(0.25);
    EXPECT_EQ(original_behaviour->enters, 1);
    EXPECT_EQ(copy_behaviour->enters, 1);
    EXPECT_EQ(copied->currentStateName(), "Idle");
}

TEST_F(AnimatorStateTest, UnknownBehaviourTypeIsReportedAndTheStateStillPlays) {
    // This is a second Animator on the same object, beside the one from SetUp. The error is logged
    // as the controller is set, before any frame, and a state without a clip can still be entered.
    auto* a = object->AddComponent<Animator>();
    a->SetController(animtest::Controller(
        R"({"states": [{"name": "Idle", "behaviours": ["Nope.Behaviour"]}]})"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Nope.Behaviour"));
    Frame(0.25);
    EXPECT_EQ(a->currentStateName(), "Idle");
}

TEST_F(AnimatorStateTest, BehaviourThatCrossFadesOnEnterTakesEffectNextUpdate) {
    struct Bouncer : engine::AnimStateBehaviour {
        // The request is made while the update that enters Idle is still running, so it is kept
        // for the next one. Frame 1 therefore ends in Idle and frame 2 in Speed.
        void OnAnimStateEnter(Animator& a, int) override { a.CrossFade("Speed", 0.0f); }
    };
    engine::AnimStateBehaviours::Register<Bouncer>("Tests.Bouncer");
    auto* a = object->AddComponent<Animator>();
    a->SetController(animtest::Controller(
        R"({"states": [{"name": "Idle", "behaviours": ["Tests.Bouncer"]}, {"name": "Speed"}]})"));
    Frame(0.25);
    EXPECT_EQ(a->currentStateName(), "Idle");
    Frame(0.25);
    EXPECT_EQ(a->currentStateName(), "Speed");
}

}  // namespace
