/*
 * Checks how a sequence lays tweens, pauses and callbacks on one timeline and plays them back. A
 * test builds its sequence through the handle, steps the world in quarter-second frames, then
 * compares positions and the order of names that Record pushed into calls. Building has to be
 * finished before the first frame, as later additions are refused. The remaining tests cover
 * loops, killing, ownership of nested tweens and targets destroyed midway.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/tween/tween_test_support.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::SequenceHandle;
using engine::Transform;
using engine::TweenHandle;
using engine::Tweens;
using ::testing::ElementsAre;
using tweentest::TweenTest;

class SequenceTest : public TweenTest {
protected:
    // Linear easing makes x proportional to the elapsed time, so expected positions can be worked
    // out by hand. The target x is absolute, not relative to where the move starts.
    TweenHandle MoveX(Transform& t, float x, float seconds) {
        return Tweens::LocalMove(t, {x, 0.0f, 0.0f}, seconds).SetEase(Ease::Linear);
    }
    // Records the x of `t` after each quarter frame.
    std::vector<float> Xs(Transform& t, int quarters) {
        std::vector<float> out;
        for (int i = 0; i < quarters; ++i) {
            Quarters(1);
            out.push_back(t.localPosition().x);
        }
        return out;
    }
};

TEST_F(SequenceTest, AppendedTweensAndIntervalsPlayInTurn) {
    Transform& t = Make("T");
    SequenceHandle s = Tweens::Sequence();
    // The move fills 0 to 0.5 s, the pause lasts to 1.0 s and the second move goes from 1 to 3 by
    // 1.5 s. That is six quarter frames, with x = 2 halfway through the last move.
    s.Append(MoveX(t, 1.0f, 0.5f)).AppendInterval(0.5f).Append(MoveX(t, 3.0f, 0.5f));
    s.OnComplete(Record("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    EXPECT_THAT(Xs(t, 6), ElementsAre(0.5f, 1.0f, 1.0f, 1.0f, 2.0f, 3.0f));
    EXPECT_THAT(calls, ElementsAre("done"));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinPlaysAlongsideTheLastAppendedAndInsertAtItsTime) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    Transform& c = Make("C");
    SequenceHandle s = Tweens::Sequence();
    // Join starts b together with a at 0 s, while Insert takes an absolute time and puts c at 0.5
    // to 0.75 s. The completions therefore fall at 0.5 (b), 0.75 (c) and 1.0 (a), whatever order
    // the tweens were added in.
    s.Append(MoveX(a, 1.0f, 1.0f).OnComplete(Record("a")))
        .Join(MoveX(b, 2.0f, 0.5f).OnComplete(Record("b")))
        .Insert(0.5f, MoveX(c, 1.0f, 0.25f).OnComplete(Record("c")));
    Quarters(2);
    EXPECT_FLOAT_EQ(a.localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(b.localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(c.localPosition().x, 0.0f);
    EXPECT_THAT(calls, ElementsAre("b"));
    Quarters(2);
    EXPECT_THAT(calls, ElementsAre("b", "c", "a"));
}

TEST_F(SequenceTest, CallbacksRunInTheFrameThePlayheadReachesThem) {
    Transform& t = Make("T");
    SequenceHandle s = Tweens::Sequence();
    // The callback at 0 takes no time, so the move still starts at 0. "middle" falls at 0.5 s and
    // "end" at 1.0 s, which leaves the frame at 0.75 s with nothing new to call. At the end the
    // timeline's own callback runs before OnComplete.
    s.InsertCallback(0.0f, Record("start"))
        .Append(MoveX(t, 1.0f, 0.5f))
        .AppendCallback(Record("middle"))
        .AppendInterval(0.5f)
        .AppendCallback(Record("end"));
    s.OnComplete(Record("done"));
    Quarters(1);
    EXPECT_THAT(calls, ElementsAre("start"));
    Quarters(1);
    EXPECT_THAT(calls, ElementsAre("start", "middle"));
    Quarters(1);
    EXPECT_EQ(calls.size(), 2u);
    Quarters(1);
    EXPECT_THAT(calls, ElementsAre("start", "middle", "end", "done"));
}

TEST_F(SequenceTest, ChainedTweensStartWhereThePreviousEnded) {
    Transform& t = Make("T", {5.0f, 0.0f, 0.0f});
    SequenceHandle s = Tweens::Sequence();
    // Both tweens are made while t is still at (5, 0), yet the jump must start from (6, 1), where
    // the move leaves it. After 0.75 s it is halfway: x is 7 and y is 1 plus the jump height 2. A
    // start read while building would give x = 6.5.
    s.Append(Tweens::LocalMove(t, {6.0f, 1.0f, 0.0f}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalJump(t, {8.0f, 1.0f, 0.0f}, 2.0f, 1, 0.5f).SetEase(Ease::Linear));
    Quarters(3);
    EXPECT_EQ(t.localPosition(), glm::vec3(7.0f, 3.0f, 0.0f));  // top of the arc from (6, 1)
    Quarters(1);
    EXPECT_EQ(t.localPosition(), glm::vec3(8.0f, 1.0f, 0.0f));
}

TEST_F(SequenceTest, NestedDelayShiftsTheTweenOnTheTimeline) {
    Transform& t = Make("T");
    SequenceHandle s = Tweens::Sequence();
    // The delay counts toward the length: 0.5 s of waiting plus 0.5 s of moving. The frame at 0.5
    // s only uses up the delay, so x is still 0 there.
    s.Append(MoveX(t, 1.0f, 0.5f).SetDelay(0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_THAT(Xs(t, 4), ElementsAre(0.0f, 0.0f, 0.5f, 1.0f));
}

// One loop type with the x expected after each of eight quarter frames and the callbacks expected
// over both passes.
struct SequenceLoopCase {
    const char* name;
    LoopType type;
    std::vector<float> xs;
    std::vector<std::string> calls;
};

class SequenceLoops : public SequenceTest,
                      public ::testing::WithParamInterface<SequenceLoopCase> {};

// A 1 s sequence: x 0 -> 1 in the first half, a callback at 0.5, a pause; two passes.
TEST_P(SequenceLoops, RepeatTheTimelineAndItsCallbacks) {
    const auto& c = GetParam();
    Transform& t = Make("T");
    SequenceHandle s = Tweens::Sequence();
    s.InsertCallback(0.0f, Record("start"))
        .Append(MoveX(t, 1.0f, 0.5f))
        .AppendCallback(Record("half"))
        .AppendInterval(0.5f);
    s.SetLoops(2, c.type).OnComplete(Record("done"));
    EXPECT_THAT(Xs(t, 8), ::testing::ElementsAreArray(c.xs));
    EXPECT_THAT(calls, ::testing::ElementsAreArray(c.calls));
}

// With Restart, the fourth frame lands on the boundary at 1.0 s and already shows the second pass:
// x is back at 0 and "start" has run again. Only the final pass rests on its end. With Yoyo, the
// second pass runs the timeline backward, so the pause comes first, "half" is met before "start"
// and x returns to 0.
INSTANTIATE_TEST_SUITE_P(
    Sequence, SequenceLoops,
    ::testing::Values(SequenceLoopCase{"Restart",
                                       LoopType::Restart,
                                       {0.5f, 1.0f, 1.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f},
                                       {"start", "half", "start", "half", "done"}},
                      SequenceLoopCase{"Yoyo",
                                       LoopType::Yoyo,
                                       {0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f},
                                       {"start", "half", "half", "start", "done"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, KillWithoutCompletingRunsNoCallbacks) {
    Transform& t = Make("T");
    SequenceHandle s = Tweens::Sequence();
    s.Append(MoveX(t, 1.0f, 0.5f).OnComplete(Record("move")))
        .AppendCallback(Record("callback"))
        .AppendInterval(0.5f);
    s.OnComplete(Record("done"));
    // At 0.25 s the move is halfway and no callback is due. The eight further frames would reach
    // all three callbacks if anything were still playing.
    Quarters(1);
    s.Kill();
    Quarters(8);
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.5f);
}

TEST_F(SequenceTest, KillCompletingEndsAtTheEndWithOnlyItsOwnCallback) {
    Transform& t = Make("T");
    SequenceHandle s = Tweens::Sequence();
    s.Append(MoveX(t, 1.0f, 0.5f)).AppendCallback(Record("callback")).Append(MoveX(t, 4.0f, 0.5f));
    s.OnComplete(Record("done"));
    Quarters(1);
    // Completing puts the nested tweens at their ends, including the second move that has not
    // begun, so x is 4. The timeline callback at 0.5 s is skipped and only the OnComplete of the
    // sequence runs.
    s.Kill(true);
    EXPECT_EQ(t.localPosition().x, 4.0f);
    EXPECT_THAT(calls, ElementsAre("done"));
}

TEST_F(SequenceTest, CallbackThatKillsItsSequenceStopsIt) {
    Transform& t = Make("T");
    SequenceHandle s = Tweens::Sequence();
    // The callback sits at 0 s, so the kill comes from inside the sequence's own update in the
    // first frame. The lambda holds s by reference, so s has to outlive the frames.
    s.AppendCallback([&] { s.Kill(); })
        .Append(MoveX(t, 1.0f, 0.5f))
        .AppendCallback(Record("later"));
    Quarters(4);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(calls.empty());
}

TEST_F(SequenceTest, NestedTweensBelongToTheirSequence) {
    Transform& t = Make("T");
    TweenHandle move = MoveX(t, 1.0f, 1.0f);
    SequenceHandle s = Tweens::Sequence();
    s.Append(move);
    // A nested tween can't be killed alone: the call only warns, and KillAll on its target doesn't
    // count it either. It ends when the sequence is killed.
    move.Kill();
    EXPECT_TRUE(move.IsActive());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "with its sequence"));
    EXPECT_EQ(Tweens::KillAll(t), 0) << "KillAll leaves tweens inside sequences";
    // The repeated append adds nothing, as the length stays 1.0 s instead of growing to 2.0 s.
    s.Append(move);  // already nested
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    s.Kill();
    EXPECT_FALSE(move.IsActive());
}

TEST_F(SequenceTest, EndlessTweenInsideASequencePlaysOnce) {
    Transform& t = Make("T");
    SequenceHandle s = Tweens::Sequence();
    // An endless tween would give the timeline no end. It is cut to one pass with an error, so the
    // sequence lasts 0.5 s and finishes after two frames.
    s.Append(MoveX(t, 1.0f, 0.5f).SetLoops(-1));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "endless"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Quarters(2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, BuildingAfterTheFirstFrameIsRefused) {
    Transform& t = Make("T");
    SequenceHandle s = Tweens::Sequence();
    s.Append(MoveX(t, 1.0f, 1.0f));
    Quarters(1);
    TweenHandle late = MoveX(t, 5.0f, 1.0f);
    // Each of the three calls is refused with a warning of its own, and the length stays at 1 s.
    // The handle still chains, so a refused call doesn't stop the next one from being tried.
    s.Append(late).AppendInterval(1.0f).AppendCallback(Record("late"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_TRUE(late.IsActive()) << "the refused tween plays on its own";
    EXPECT_EQ(log().Texts(engine::LogLevel::Warning).size(), 3u);
}

TEST_F(SequenceTest, DestroyedTargetInsideASequenceIsDroppedAndTheSequenceGoesOn) {
    Transform& gone = Make("Gone");
    Transform& stays = Make("Stays");
    SequenceHandle s = Tweens::Sequence();
    s.Append(MoveX(gone, 1.0f, 0.5f).OnComplete(Record("gone")))
        .Join(MoveX(stays, 1.0f, 0.5f).OnComplete(Record("stays")))
        .AppendCallback(Record("callback"));
    s.OnComplete(Record("done"));
    Quarters(1);
    // Destroyed at 0.25 s, halfway through both moves. The tween of the lost object never reports
    // completion, while the joined move, the callback at 0.5 s and the end of the sequence still
    // come in order.
    engine::DestroyImmediate(&gone.gameObject());
    Quarters(2);
    EXPECT_THAT(calls, ElementsAre("stays", "callback", "done"));
    EXPECT_FLOAT_EQ(stays.localPosition().x, 1.0f);
}

TEST_F(SequenceTest, SequenceTargetedAtADestroyedObjectIsDroppedWhole) {
    Transform& t = Make("T");
    engine::Object* owner = engine::Object::Create("Owner");
    SequenceHandle s = Tweens::Sequence();
    s.Append(MoveX(t, 1.0f, 0.5f)).AppendCallback(Record("callback"));
    // The target set here ties the whole sequence to owner, though the nested move drives t.
    // Destroying owner drops everything: t stays at the 0.5 it had reached and neither callback
    // runs.
    s.SetTarget(*owner).OnComplete(Record("done"));
    Quarters(1);
    engine::DestroyImmediate(owner);
    Quarters(4);
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(t.localPosition().x, 0.5f);
}

TEST_F(SequenceTest, EmptySequenceCompletesInItsFirstFrame) {
    SequenceHandle s = Tweens::Sequence();
    // The timeline has zero length, so its start and its end fall in the same frame. The callback
    // still comes before the completion.
    s.AppendCallback(Record("callback")).OnComplete(Record("done"));
    Quarters(1);
    EXPECT_THAT(calls, ElementsAre("callback", "done"));
}

}  // namespace
