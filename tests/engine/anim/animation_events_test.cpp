/*
 * Plays one-state controllers for a set number of frames and checks which animation events reach
 * which components, and in which frame. Each controller is built from JSON text, and an
 * EventRecorder writes the calls it receives to a trace shared with the fixture, prefixed with the
 * frame number. Timing, arguments, missing receivers, exceptions and destruction during an event
 * are covered by comparing that trace and the captured log with what is expected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/anim/anim_test_support.h"

namespace {

using animtest::AnimatorTest;
using animtest::EventRecorder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The events text is pasted between the array brackets, so callers pass comma-separated objects
// without brackets of their own. std::to_string writes six decimals, which keeps values such as
// 0.125 exact.
std::string OneStateController(double length, bool loop, const std::string& events) {
    return R"({"states": [{"name": "A", "clip": {"length": )" + std::to_string(length) +
           R"(, "loop": )" + (loop ? "true" : "false") + R"(, "events": [)" + events + "]}}]}";
}

struct TimingCase {
    const char* name;
    double length;
    bool loop;
    double event_time;
    double frame;
    int frames;
    std::vector<std::string> expected;
};

class EventTiming : public AnimatorTest, public ::testing::WithParamInterface<TimingCase> {};

// Frames use binary-exact deltas so "the frame the playhead passes t" is unambiguous.
TEST_P(EventTiming, FiresInTheFrameThePlayheadPassesTheEventTime) {
    const auto& c = GetParam();
    MakeAnimator(OneStateController(
        c.length, c.loop,
        R"({"time": )" + std::to_string(c.event_time) + R"(, "function": "OnHit"})"));
    Frames(c.frames, c.frame);
    EXPECT_THAT(*trace, ElementsAreArray(c.expected));
}

// An event fires in the frame whose new playhead position equals or passes its time: with steps of
// 0.25, time 0.5 is reached in frame 2 and, when looping over 1.0, again at 1.5 in frame 6. Time
// zero fires on entry in frame 1 and then at the wraps at 1.0 and 2.0, frames 4 and 8. One frame
// of 1.0 over a clip of 0.25 makes four passes and so four calls.
INSTANTIATE_TEST_SUITE_P(
    Animator, EventTiming,
    ::testing::Values(
        TimingCase{"OnceOnAClipThatDoesNotLoop", 1.0, false, 0.5, 0.25, 8, {"2:OnHit"}},
        TimingCase{"AgainInEveryLoop", 1.0, true, 0.5, 0.25, 8, {"2:OnHit", "6:OnHit"}},
        TimingCase{"TimeZeroOnEntryAndAtEveryWrap",
                   1.0,
                   true,
                   0.0,
                   0.25,
                   9,
                   {"1:OnHit", "4:OnHit", "8:OnHit"}},
        TimingCase{"EachPassOfALongFrame",
                   0.25,
                   true,
                   0.125,
                   1.0,
                   1,
                   {"1:OnHit", "1:OnHit", "1:OnHit", "1:OnHit"}},
        TimingCase{"AtTheEndOfAClipThatDoesNotLoop", 1.0, false, 1.0, 0.25, 8, {"4:OnHit"}},
        TimingCase{"NeverBeforeTheFrameReachesIt", 1.0, false, 0.75, 0.5, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, EventTimingFollowsTheTimeScaleAndTheAnimatorSpeed) {
    auto* animator =
        MakeAnimator(OneStateController(1.0, false, R"({"time": 0.5, "function": "OnHit"})"));
    // Scale and speed multiply: 0.25 * 0.5 * 2 moves the playhead 0.25 per frame, so 0.5 is
    // reached in the second frame. The scale is set through a static call and is therefore put
    // back to 1 at the end.
    engine::Time::SetTimeScale(0.5f);
    animator->SetSpeed(2.0f);
    Frames(1, 0.25);
    EXPECT_TRUE(trace->empty());
    Frames(1, 0.25);
    EXPECT_THAT(*trace, ElementsAre("2:OnHit"));
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, CrossFadeWithoutDurationRestartsAndFiresTimeZeroEventsAgain) {
    auto* animator = MakeAnimator(OneStateController(
        1.0, true, R"({"time": 0, "function": "OnStart"}, {"time": 0.5, "function": "OnHit"})"));
    Frames(1, 0.25);
    EXPECT_THAT(*trace, ElementsAre("1:OnStart"));
    animator->CrossFade("A", 0.0f);
    EXPECT_EQ(trace->size(), 1u) << "nothing happens inside the call";
    Frames(1, 0.25);  // restarted at 0, then advanced to 0.25
    EXPECT_THAT(*trace, ElementsAre("1:OnStart", "2:OnStart"));
    // The clip lasts 1 second, so normalized time equals seconds here; without the restart it
    // would be 0.5.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
    Frames(1, 0.25);
    EXPECT_THAT(*trace, ElementsAre("1:OnStart", "2:OnStart", "3:OnHit"));
}

// Events with the same time fire in the order listed. An event without an argument still reaches
// the int receiver, which gets 0.
TEST_F(AnimatorTest, EventArgumentsReachTheMatchingOperations) {
    MakeAnimator(OneStateController(1.0, false, R"(
        {"time": 0.25, "function": "OnValue", "argument": 1.5},
        {"time": 0.25, "function": "OnCount", "argument": 3},
        {"time": 0.25, "function": "OnText", "argument": "boom"},
        {"time": 0.25, "function": "OnCount"})"));
    Frames(1, 0.25);
    EXPECT_THAT(*trace,
                ElementsAre("1:OnValue(1.50)", "1:OnCount(3)", "1:OnText(boom)", "1:OnCount(0)"));
    EXPECT_EQ(log().ErrorCount(), 0u);
}

// Eight frames cover two loops, so the two bad events come due four times in all, yet only one
// error is logged. A fractional 2.5 is refused for an int parameter, not rounded.
TEST_F(AnimatorTest, ArgumentOfTheWrongKindSkipsTheReceiverWithOneError) {
    MakeAnimator(OneStateController(1.0, true, R"(
        {"time": 0.25, "function": "OnCount", "argument": "three"},
        {"time": 0.5, "function": "OnCount", "argument": 2.5})"));
    Frames(8, 0.25);
    EXPECT_TRUE(trace->empty());
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "does not fit"));
}

// Two seconds of a half-second loop reach the event four times, while the error appears once.
TEST_F(AnimatorTest, EventWithoutReceiverIsReportedOncePerAnimator) {
    MakeAnimator(OneStateController(0.5, true, R"({"time": 0.25, "function": "Nobody"})"));
    Frames(8, 0.25);
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "'Nobody'"));
}

TEST_F(AnimatorTest, EveryReceivingComponentIsCalledAndAThrowDoesNotStopTheOthers) {
    MakeAnimator(OneStateController(1.0, false, R"({"time": 0.25, "function": "OnHit"})"));
    // OnHit writes its trace line before it calls on_hit, so the throwing receiver still leaves an
    // entry. The second recorder has no callback and supplies the other one.
    recorder->on_hit = [] { throw std::runtime_error("receiver failed"); };
    auto* second = object->AddComponent<EventRecorder>(trace);
    second->SetEnabled(false);  // disabled components receive events too
    Frames(1, 0.25);
    EXPECT_THAT(*trace, ElementsAre("1:OnHit", "1:OnHit"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "receiver failed"));
}

TEST_F(AnimatorTest, ReceiverThatDestroysItsObjectEndsTheUpdateSafely) {
    MakeAnimator(OneStateController(
        1.0, false,
        R"({"time": 0.25, "function": "OnHit"}, {"time": 0.25, "function": "OnStart"})"));
    // The callback captures the pointer by value and destroys the actor along with its recorder
    // and animator. OnStart is due at the same time but must not follow, and the trace stays
    // readable because the fixture shares its ownership.
    engine::Object* victim = object;
    recorder->on_hit = [victim] { engine::DestroyImmediate(victim); };
    Frames(3, 0.25);
    EXPECT_THAT(*trace, ElementsAre("1:OnHit"));
    EXPECT_EQ(engine::AnimationModule::Current()->animatorCount(), 0u);
}

// Inherits the constructors so that AddComponent can pass the trace. The fixture registers the
// event functions for EventRecorder only, so calls must reach this type through its base.
struct DerivedRecorder : EventRecorder {
    RW_COMPONENT("Tests.Anim.DerivedRecorder")
    using EventRecorder::EventRecorder;
};

TEST_F(AnimatorTest, ReceiversRegisteredForABaseTypeReachDerivedComponents) {
    auto* o = engine::Object::Create("Derived");
    o->AddComponent<DerivedRecorder>(trace);
    auto* animator = o->AddComponent<engine::Animator>();
    animator->SetController(animtest::Controller(
        OneStateController(1.0, false, R"({"time": 0, "function": "OnHit"})")));
    Frames(1, 0.25);
    EXPECT_THAT(*trace, ElementsAre("1:OnHit"));
}

}  // namespace
