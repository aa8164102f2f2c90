/*
 * Checks single tweens from start to end: where they land, how easing, delay, loops, pause and
 * time scale shape the way there, and what killing or destroying does. Most tests start a tween on
 * a fresh node, step quarter-second frames and read the node back, while the names pushed into
 * calls show which completions ran and in what order. The parameterized suites run many kinds of
 * tween and loop settings through one body each. The tests on callbacks and destruction change the
 * set of tweens while the module is working through it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/math/easing.h"
#include "tests/engine/tween/tween_test_support.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Transform;
using engine::TweenHandle;
using engine::Tweens;
using ::testing::ElementsAre;
using tweentest::TweenTest;

// An empty component that gives a value tween something to be tied to.
struct Plain : engine::Component {
    RW_COMPONENT("Tests.Tween.Plain")
};

// One kind of tween: start creates it with a length of 1 s, read fetches the value it drives and
// end is where that must finish.
struct EndCase {
    const char* name;
    std::function<TweenHandle(Transform&)> start;
    std::function<glm::vec3(const Transform&)> read;
    glm::vec3 end;
    // World positions pass through the parent's matrix; local values are written exactly.
    float tolerance = 0.0f;
};

class EndValues : public TweenTest, public ::testing::WithParamInterface<EndCase> {};

// Every kind lands exactly on its end in the frame its duration is used up, completes once and
// is gone afterwards.
TEST_P(EndValues, LandExactlyAndCompleteOnce) {
    const auto& c = GetParam();
    // The parent is 10 units off the origin, so a tween that mixed up world and local positions
    // would miss its end by that much.
    Transform& parent = Make("Parent", {10.0f, 0.0f, 0.0f});
    Transform& t = Make("T", {0.1f, 0.2f, 0.3f});
    t.SetParent(&parent, false);
    TweenHandle h = c.start(t).OnComplete(Record("done"));
    // At 0.75 s the tween must be neither at its end nor finished. The fourth frame uses up the
    // second exactly.
    Quarters(3);
    EXPECT_NE(c.read(t), c.end);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(calls.empty());
    Quarters(1);
    // With the default tolerance of 0, EXPECT_NEAR accepts only the exact value.
    const float tolerance = c.tolerance;
    EXPECT_NEAR(c.read(t).x, c.end.x, tolerance);
    EXPECT_NEAR(c.read(t).y, c.end.y, tolerance);
    EXPECT_NEAR(c.read(t).z, c.end.z, tolerance);
    EXPECT_THAT(calls, ElementsAre("done"));
    EXPECT_FALSE(h.IsActive());
    // Two spare frames show that the value stays put and the completion isn't repeated.
    Quarters(2);
    EXPECT_NEAR(c.read(t).x, c.end.x, tolerance);
    EXPECT_EQ(calls.size(), 1u);
}

// None of these values is exact in binary, so an end reached by adding up steps could miss in the
// last bit and fail the cases without tolerance.
const glm::vec3 kEnd{1.7f, -0.3f, 2.9f};
auto World = [](const Transform& t) { return t.position(); };
auto Local = [](const Transform& t) { return t.localPosition(); };
auto Scale = [](const Transform& t) { return t.localScale(); };

INSTANTIATE_TEST_SUITE_P(
    Tween, EndValues,
    ::testing::Values(
        EndCase{"Move", [](Transform& t) { return Tweens::Move(t, kEnd, 1.0f); }, World, kEnd,
                1e-5f},
        EndCase{"LocalMove", [](Transform& t) { return Tweens::LocalMove(t, kEnd, 1.0f); }, Local,
                kEnd},
        EndCase{"LocalJump", [](Transform& t) { return Tweens::LocalJump(t, kEnd, 2.0f, 3, 1.0f); },
                Local, kEnd},
        EndCase{"Jump", [](Transform& t) { return Tweens::Jump(t, kEnd, 1.0f, 1, 1.0f); }, World,
                kEnd, 1e-5f},
        EndCase{"Scale", [](Transform& t) { return Tweens::Scale(t, kEnd, 1.0f); }, Scale, kEnd},
        EndCase{"ScaleToZeroInBounce",
                [](Transform& t) { return Tweens::Scale(t, 0.0f, 1.0f).SetEase(Ease::InBounce); },
                Scale, glm::vec3(0.0f)},
        EndCase{
            "MoveWithOvershootingEase",
            [](Transform& t) { return Tweens::LocalMove(t, kEnd, 1.0f).SetEase(Ease::OutElastic); },
            Local, kEnd},
        EndCase{"SnappedMove",
                [](Transform& t) {
                    // The last argument turns on snapping to whole units, so the end is the
                    // rounded target: 3.6 gives 4, -0.3 gives 0 and 5.2 gives 5.
                    return Tweens::LocalMove(t, {3.6f, -0.3f, 5.2f}, 1.0f, true);
                },
                Local, glm::vec3(4.0f, 0.0f, 5.0f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, JumpArcsRiseByThePowerAboveTheLine) {
    Transform& one = Make("One");
    Transform& two = Make("Two");
    Tweens::LocalJump(one, {2.0f, 0.0f, 0.0f}, 2.0f, 1, 1.0f).SetEase(Ease::Linear);
    // Two jumps in the same second, so each arc takes 0.5 s. At 0.25 s this node is at the top of
    // its first arc while the other is only a quarter of the way along its single one.
    Tweens::LocalJump(two, {2.0f, 0.0f, 0.0f}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    Quarters(1);
    EXPECT_FLOAT_EQ(one.localPosition().y, 1.5f);  // 4 x 2 x 0.25 x 0.75
    EXPECT_FLOAT_EQ(two.localPosition().y, 2.0f);  // top of the first arc
    Quarters(1);
    EXPECT_EQ(one.localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(two.localPosition(), glm::vec3(1.0f, 0.0f, 0.0f));  // touching down between arcs
}

TEST_F(TweenTest, EaseShapesTheProgress) {
    Transform& t = Make("T");
    Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::InQuad);
    Quarters(2);
    // InQuad gives 0.25 at half time, clearly apart from the 0.5 of a linear move.
    EXPECT_FLOAT_EQ(t.localPosition().x, engine::Evaluate(Ease::InQuad, 0.5f));
    Transform& d = Make("Default");
    // No ease is set here, so this pins the default to OutQuad, which gives 0.4375 after a
    // quarter.
    Tweens::LocalMove(d, {1.0f, 0.0f, 0.0f}, 1.0f);
    Quarters(1);
    EXPECT_FLOAT_EQ(d.localPosition().x, engine::Evaluate(Ease::OutQuad, 0.25f));
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenPlayBegins) {
    Transform& t = Make("T");
    // The delay ends exactly with the second frame, where x is still the 2 set by hand. Half a
    // second later it is 2 + (4 - 2) x 0.5 = 3. A start taken when the tween was made would give
    // 2.
    Tweens::LocalMove(t, {4.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Quarters(1);
    t.SetLocalPosition({2.0f, 0.0f, 0.0f});  // moved during the delay
    Quarters(1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 2.0f);
    Quarters(2);
    EXPECT_FLOAT_EQ(t.localPosition().x, 3.0f);  // halfway from 2 to 4
}

// A loop setting, the number of quarter frames to play and the state expected after them. A pass
// lasts four frames.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    int quarters;
    float expected_x;
    bool active_after;
};

class Loops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(Loops, PlayPassesInTheirDirection) {
    const auto& c = GetParam();
    Transform& t = Make("T");
    auto h = Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, 1.0f)
                 .SetEase(Ease::Linear)
                 .SetLoops(c.loops, c.type)
                 .OnComplete(Record("done"));
    Quarters(c.quarters);
    EXPECT_FLOAT_EQ(t.localPosition().x, c.expected_x);
    EXPECT_EQ(h.IsActive(), c.active_after);
    // The completion belongs to the whole run, not to a pass: none while the tween is active and
    // one after the last pass.
    EXPECT_EQ(calls.size(), c.active_after ? 0u : 1u);
}

// Five frames are a quarter into the second pass, which reads 0.25 with Restart and 0.75 when Yoyo
// runs it backward. An even number of Yoyo passes ends at the start and an odd number at the end.
// The endless case plays 42 frames, ten full passes and half of another, so x is 0.5.
INSTANTIATE_TEST_SUITE_P(
    Tween, Loops,
    ::testing::Values(LoopCase{"RestartSecondPass", 2, LoopType::Restart, 5, 0.25f, true},
                      LoopCase{"RestartEndsAtTheEnd", 2, LoopType::Restart, 8, 1.0f, false},
                      LoopCase{"YoyoComesBack", 2, LoopType::Yoyo, 5, 0.75f, true},
                      LoopCase{"YoyoEvenCountEndsAtTheStart", 2, LoopType::Yoyo, 8, 0.0f, false},
                      LoopCase{"YoyoOddCountEndsAtTheEnd", 3, LoopType::Yoyo, 12, 1.0f, false},
                      LoopCase{"EndlessYoyoNeverCompletes", -1, LoopType::Yoyo, 42, 0.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, ValueTweenWritesThroughTheSetter) {
    float value = 3.0f;
    // Both lambdas hold value by reference, so it has to live as long as the tween plays. Halfway
    // from 3.0 to 0.7 is 1.85, and the final write is exactly 0.7f, not the result of an
    // interpolation with rounding left in it.
    auto h = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 0.7f, 1.0f)
                 .SetEase(Ease::Linear);
    Quarters(2);
    EXPECT_FLOAT_EQ(value, 1.85f);
    Quarters(2);
    EXPECT_EQ(value, 0.7f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, KillWithoutCompletingStopsWhereItIsAndCallsNothing) {
    Transform& t = Make("T");
    auto h = Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnComplete(Record("done"));
    Quarters(1);
    h.Kill();
    // With the frame before, these would have taken the 1 s move to its end, so x = 0.25 shows
    // that it stopped. The module's count shows that the tween was also removed from it.
    Quarters(4);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.25f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(module().activeCount(), 0u);
}

TEST_F(TweenTest, KillCompletingJumpsToTheEndAndCallsOnce) {
    Transform& t = Make("T");
    auto h = Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete(Record("done"));
    Quarters(1);
    // Tweens::Kill and the handle's own Kill do the same work. The second call finds the tween
    // gone and must not run the callback again.
    Tweens::Kill(h, true);
    EXPECT_EQ(t.localPosition().x, 1.0f);
    EXPECT_THAT(calls, ElementsAre("done"));
    h.Kill(true);  // already gone
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(TweenTest, KillCompletingAnEndlessTweenEndsThePassBeingPlayed) {
    Transform& t = Make("T");
    auto h = Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Quarters(5);  // in the backward pass
    // An endless tween has no final end, so completing uses the end of the current pass. At 1.25 s
    // that is the backward one, which ends at 0.
    h.Kill(true);
    EXPECT_EQ(t.localPosition().x, 0.0f);
}

TEST_F(TweenTest, KillAllOfATargetLeavesOthersAndCallsNothing) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    Tweens::ShakePosition(a, 0.5f, 0.25f).OnComplete(Record("a1"));
    Tweens::ShakeRotation(a, 0.5f, 1.0f).OnComplete(Record("a2"));
    Tweens::ShakeScale(a, 0.5f, 0.2f).OnComplete(Record("a3"));
    Tweens::Scale(b, 2.0f, 0.5f).OnComplete(Record("b"));
    Quarters(1);
    // The result counts the tweens killed, here the three on a. The next frames go past 0.5 s,
    // when their callbacks would have come, and only the one on b reports.
    EXPECT_EQ(Tweens::KillAll(a), 3);
    Quarters(2);
    EXPECT_THAT(calls, ElementsAre("b"));
    EXPECT_EQ(Tweens::KillAll(a), 0);
}

TEST_F(TweenTest, CallbackMayKillAndStartTweens) {
    Transform& t = Make("T");
    TweenHandle other = Tweens::Scale(t, 3.0f, 1.0f).OnComplete(Record("other"));
    TweenHandle next;
    // This move is over in the first frame, so its callback kills one tween and starts another
    // during the module's update. The lambda refers to other and next, which have to outlive it.
    Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, 0.25f).OnComplete([&] {
        other.Kill();
        next = Tweens::Scale(t, 0.0f, 0.25f).OnComplete(Record("next"));
    });
    Quarters(1);
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(next.IsActive());
    // The older scale tween had already advanced in this frame: 1 + 2 x 0.4375 = 1.875, with the
    // default ease at a quarter. The value also shows that the new tween hasn't written anything
    // yet.
    EXPECT_EQ(t.localScale(), glm::vec3(1.875f)) << "a tween made in the phase waits a frame";
    Quarters(1);
    EXPECT_THAT(calls, ElementsAre("next"));
}

TEST_F(TweenTest, TweensOfADestroyedObjectAreDroppedWithoutCallbacks) {
    Transform& t = Make("T");
    engine::Object* owner = &t.gameObject();
    auto h = Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete(Record("done"));
    float value = 0.0f;
    auto* component = owner->AddComponent<Plain>();
    // A value tween knows only its two functions, so without SetTarget nothing would link it to
    // the object. With the component as its target it is dropped together with the move.
    auto v = Tweens::To([&] { return value; }, [&](float x) { value = x; }, 1.0f, 1.0f)
                 .SetTarget(*component)
                 .OnComplete(Record("value"));
    Quarters(1);
    engine::Destroy(owner);
    Quarters(1);  // destroyed in this frame's destroy phase
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(v.IsActive());
    EXPECT_EQ(module().activeCount(), 0u);
    // Two more seconds, well past the end of both tweens, so a late completion would show up.
    Quarters(8);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweenTest, DestroyingTheTargetInsideAnotherTweensCallbackIsSafe) {
    Transform& t = Make("T");
    Transform& trigger = Make("Trigger");
    engine::Object* victim = &t.gameObject();
    // The trigger finishes in the first frame and destroys the other node at once, while that
    // node's tween is still under way. The lambda keeps the object pointer by value. Six frames
    // exceed the 1 s move, so "done" would appear if it had played on.
    Tweens::LocalMove(trigger, {1.0f, 0.0f, 0.0f}, 0.25f).OnComplete([victim] {
        engine::DestroyImmediate(victim);
    });
    Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete(Record("done"));
    Quarters(6);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweenTest, PausedTweenHoldsAndResumes) {
    Transform& t = Make("T");
    auto h = Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Quarters(1);
    h.Pause();
    // Three frames would have finished the move if time had counted during the pause. After Play
    // it goes on from 0.25, so one more frame gives 0.5.
    Quarters(3);
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.25f);
    h.Play();
    Quarters(1);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.5f);
}

TEST_F(TweenTest, TimingChangesAfterStartAreRefused) {
    Transform& t = Make("T");
    auto h = Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, 1.0f);
    Quarters(1);
    // The tween has already played a frame, so both calls are refused. Each leaves one warning and
    // the length stays 1 s.
    h.SetLoops(3).SetDelay(2.0f);
    EXPECT_EQ(h.Duration(), 1.0f);
    EXPECT_EQ(log().Texts(engine::LogLevel::Warning).size(), 2u);
}

TEST_F(TweenTest, FollowsTheScaledDelta) {
    Transform& t = Make("T");
    Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    // Two frames of 0.25 s at half speed advance the tween by only 0.25 s.
    engine::Time::SetTimeScale(0.5f);
    Quarters(2);
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.25f);
}

TEST_F(TweenTest, WithoutTheModuleFactoriesReportAndReturnInactiveHandles) {
    // Has to come before the node and the tween are made, as both go to the current world. The
    // module in the fixture's world doesn't serve this one, so the factory logs an error and its
    // handle is inactive from the start.
    engine::World other;  // current while it lives; no modules installed
    Transform& t = engine::Object::Create("T")->transform();
    auto h = Tweens::Scale(t, 2.0f, 1.0f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "not installed"));
}

}  // namespace
