/*
 * Checks how JSON text becomes an AnimatorControllerDefinition: state names turn into indexes,
 * events are sorted, and faults are reported through the log. A faulty entry is dropped or
 * corrected with a single error while the rest loads, whereas a description with no usable state
 * yields no definition at all. The last test reaches the same parser through the asset factory,
 * where such a failure becomes an exception instead of an empty result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_controller.h"
#include "engine/anim/name_hash.h"
#include "engine/base/log.h"

namespace {

using engine::AnimatorControllerDefinition;
using engine::AnimatorNameHash;
using Json = nlohmann::json;

// Catches log lines in a sink so that tests can count errors, and keeps the expected ones off
// stderr. TearDown undoes both, because the log is configured through static calls that outlast a
// single test.
class ControllerParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Log::AddSink(log);
    }
    void TearDown() override {
        engine::Log::RemoveSink(log);
        engine::Log::SetStderrEnabled(true);
    }
    std::shared_ptr<engine::CapturingLogSink> log = std::make_shared<engine::CapturingLogSink>();
};

// The order and names here matter to the checks: the default state is the second one, so a parser
// that just took the first would be noticed. "Speed" names both a state and a parameter, which
// must not collide, and the later event is listed first so that sorting has something to do.
const char* kPlayerController = R"({
  "type": "AnimatorController",
  "defaultState": "Idle",
  "parameters": [ {"name": "Speed", "type": "Float", "default": 0.5},
                  {"name": "Jump", "type": "Trigger"},
                  {"name": "Grounded", "type": "Bool", "default": true},
                  {"name": "Combo", "type": "Int", "default": 2} ],
  "states": [
    {"name": "Speed", "clip": {"length": 0.5, "loop": true}},
    {"name": "Idle", "clip": {"length": 1, "loop": true}},
    {"name": "HitAxe", "speed": 2, "behaviours": ["Game.Reporter"],
     "clip": {"name": "hitAxe", "length": 0.6, "loop": true,
              "events": [ {"time": 0.4, "function": "Late", "argument": "x"},
                          {"time": 0.3, "function": "HitLogicEvent", "argument": 2} ]}} ],
  "transitions": [
    {"from": "Idle", "to": "Speed",
     "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
    {"anyState": true, "to": "HitAxe", "duration": 0.25,
     "conditions": [{"parameter": "Jump", "mode": "If"}]},
    {"from": "HitAxe", "to": "Idle", "hasExitTime": true, "exitTime": 0.9} ]
})";

TEST(NameHash, IsThirtyTwoBitFnv1aOfTheBytes) {
    // Empty input returns the FNV offset basis, 2166136261, which reads as -2128831035 in a signed
    // 32-bit integer. Changing the hash would break any value computed earlier, so the results are
    // fixed here as numbers.
    EXPECT_EQ(AnimatorNameHash(""), -2128831035);
    EXPECT_EQ(AnimatorNameHash("a"), -468965076);
    EXPECT_EQ(AnimatorNameHash("foobar"), static_cast<int32_t>(0xbf9cf968u));
    EXPECT_NE(AnimatorNameHash("Idle"), AnimatorNameHash("idle"));
    // Compiles only while the hash can be evaluated at compile time.
    static_assert(AnimatorNameHash("Speed") == AnimatorNameHash("Speed"));
}

TEST_F(ControllerParseTest, ReadsStatesParametersAndTransitions) {
    auto def = AnimatorControllerDefinition::FromJson(Json::parse(kPlayerController), "p.json");
    ASSERT_TRUE(def);
    EXPECT_EQ(log->ErrorCount(), 0u);
    ASSERT_EQ(def->states.size(), 3u);
    EXPECT_EQ(def->default_state, 1);
    EXPECT_EQ(def->FindState(AnimatorNameHash("HitAxe")), 2);
    // A state can be found by its bare name or with the "Base." prefix. A name that matches
    // nothing gives -1, which callers must check before they use it as an index.
    EXPECT_EQ(def->FindState(AnimatorNameHash("Base.HitAxe")), 2);
    EXPECT_EQ(def->FindState(AnimatorNameHash("Missing")), -1);

    const auto& hit = def->states[2];
    EXPECT_DOUBLE_EQ(hit.speed, 2.0);
    EXPECT_EQ(hit.clip.name, "hitAxe");
    EXPECT_TRUE(hit.clip.loop);
    ASSERT_EQ(hit.clip.events.size(), 2u);
    EXPECT_EQ(hit.clip.events[0].function, "HitLogicEvent");  // sorted by time
    EXPECT_EQ(hit.clip.events[0].argument.kind, engine::AnimationEventArgument::Kind::Number);
    EXPECT_EQ(hit.clip.events[1].argument.text, "x");
    EXPECT_THAT(hit.behaviours, ::testing::ElementsAre("Game.Reporter"));

    ASSERT_EQ(def->parameters.size(), 4u);
    EXPECT_FLOAT_EQ(def->parameters[0].default_float, 0.5f);
    EXPECT_TRUE(def->parameters[2].default_bool);
    EXPECT_EQ(def->parameters[3].default_int, 2);

    ASSERT_EQ(def->transitions.size(), 3u);
    // Transitions hold state indexes rather than names: "Idle" is the second state, hence 1. An
    // any-state transition has no source index and carries the kAnyState marker instead.
    EXPECT_EQ(def->transitions[0].from, 1);
    EXPECT_EQ(def->transitions[1].from, engine::AnimatorTransitionDef::kAnyState);
    EXPECT_DOUBLE_EQ(def->transitions[1].duration, 0.25);
    EXPECT_TRUE(def->transitions[2].has_exit_time);
}

// One faulty description, a piece of the message it must cause, and the number of entries of each
// kind that should remain after loading.
struct BadEntryCase {
    const char* name;
    const char* json;
    const char* error_fragment;
    size_t states, parameters, transitions, events;
};

class BadEntries : public ControllerParseTest,
                   public ::testing::WithParamInterface<BadEntryCase> {};

// Each faulty entry costs one error line and itself; everything else loads.
TEST_P(BadEntries, AreLeftOutWithOneErrorLine) {
    const auto& c = GetParam();
    auto def = AnimatorControllerDefinition::FromJson(Json::parse(c.json), "bad.json");
    ASSERT_TRUE(def);
    // Exactly one line: a dropped entry must not set off further errors about the same fault.
    EXPECT_EQ(log->ErrorCount(), 1u);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "bad.json")) << c.name;
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, c.error_fragment)) << c.name;
    EXPECT_EQ(def->states.size(), c.states);
    EXPECT_EQ(def->parameters.size(), c.parameters);
    EXPECT_EQ(def->transitions.size(), c.transitions);
    size_t events = 0;
    // Events belong to the clips of their states, so the total is summed over the states that were
    // kept.
    for (const auto& s : def->states)
        events += s.clip.events.size();
    EXPECT_EQ(events, c.events);
}

// These fragments have no outer braces or trailing commas. Adjacent string literals are joined by
// the compiler, so each case adds the braces and separators around them.
#define STATES R"("states": [{"name": "A"}, {"name": "B"}])"
#define PARAMS R"("parameters": [{"name": "F", "type": "Float"}, {"name": "T", "type": "Trigger"}])"

// The four numbers are the surviving states, parameters, transitions and events. With an unknown
// target "C", the first transition is lost and the valid one from A to B stays, giving 2, 2, 1, 0.
// A bad condition costs its whole transition, since dropping just the condition would loosen the
// rule for firing. An out-of-range event, an unknown default state and a zero clip length leave
// the entry in place, so those counts do not drop.
INSTANTIATE_TEST_SUITE_P(
    Controller, BadEntries,
    ::testing::Values(
        BadEntryCase{"DuplicateState", R"({"states": [{"name": "A"}, {"name": "A"}]})",
                     "already exists", 1, 0, 0, 0},
        BadEntryCase{"StateWithoutName", R"({"states": [{"name": "A"}, {"speed": 1}]})",
                     "\"name\" is missing", 1, 0, 0, 0},
        BadEntryCase{"UnknownParameterType",
                     R"({"parameters": [{"name": "P", "type": "Vector"}], )" STATES "}",
                     "unknown type", 2, 0, 0, 0},
        BadEntryCase{"EventWithoutFunction",
                     R"({"states": [{"name": "A", "clip": {"length": 1,
                         "events": [{"time": 0.5}, {"time": 0.2, "function": "F"}]}}]})",
                     "\"function\" is missing", 1, 0, 0, 1},
        BadEntryCase{"EventOutsideClipIsClamped",
                     R"({"states": [{"name": "A", "clip": {"length": 1,
                         "events": [{"time": 2, "function": "F"}]}}]})",
                     "clamped", 1, 0, 0, 1},
        BadEntryCase{"TransitionToUnknownState", "{" STATES ", " PARAMS R"(, "transitions": [
                        {"from": "A", "to": "C", "conditions": [{"parameter": "T", "mode": "If"}]},
                        {"from": "A", "to": "B", "conditions": [{"parameter": "T", "mode": "If"}]}]})",
                     "unknown \"to\" state", 2, 2, 1, 0},
        BadEntryCase{"ConditionOnUnknownParameter", "{" STATES ", " PARAMS R"(, "transitions": [
                        {"from": "A", "to": "B", "conditions": [{"parameter": "X", "mode": "If"}]}]})",
                     "unknown parameter", 2, 2, 0, 0},
        BadEntryCase{"ModeThatDoesNotFitTheType", "{" STATES ", " PARAMS R"(, "transitions": [
                        {"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "If"}]}]})",
                     "does not fit", 2, 2, 0, 0},
        BadEntryCase{"TransitionThatWouldAlwaysFire",
                     "{" STATES R"(, "transitions": [{"from": "A", "to": "B"}]})",
                     "neither conditions nor an exit time", 2, 0, 0, 0},
        BadEntryCase{"UnknownDefaultStateFallsBackToFirst", R"({"defaultState": "Z", )" STATES "}",
                     "defaultState", 2, 0, 0, 0},
        BadEntryCase{"NonPositiveClipLength",
                     R"({"states": [{"name": "A", "clip": {"length": 0}}]})", "must be above 0", 1,
                     0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The texts are not an object, an object with an empty state list, and one whose only state has no
// name. In the last, dropping the bad entry leaves no state to play, so the whole description
// fails.
TEST_F(ControllerParseTest, UnusableDescriptionsFailAsAWhole) {
    for (const char* text : {R"([1, 2])", R"({"states": []})", R"({"states": [{"speed": 1}]})"}) {
        // Cleared for each text, so an error from an earlier one cannot satisfy the check.
        log->Clear();
        EXPECT_FALSE(AnimatorControllerDefinition::FromJson(Json::parse(text), "x.json")) << text;
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "x.json")) << text;
    }
}

// Finds no asset for any name, so the factory has to build the controller from the JSON alone.
// CurrentFile supplies a fixed path in place of a file being loaded.
class FileResolver : public engine::AssetResolver {
public:
    engine::Asset* Resolve(std::string_view, std::string_view) override { return nullptr; }
    std::string_view CurrentFile() const override { return "content/anim/player.json"; }
};

TEST_F(ControllerParseTest, RegistersAsAnAssetType) {
    engine::RegisterAnimationAssetTypes();
    engine::RegisterAnimationAssetTypes();  // idempotent
    const engine::AssetFactory* factory = engine::AssetTypes::Find("AnimatorController");
    ASSERT_NE(factory, nullptr);
    FileResolver resolver;
    auto asset = (*factory)(Json::parse(kPlayerController), resolver);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->AssetType(), "AnimatorController");
    // The factory returns the general asset type, so a checked cast is needed to reach
    // definition().
    auto* controller = dynamic_cast<engine::AnimatorController*>(asset.get());
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->definition()->states.size(), 3u);
    // An unusable description throws, so the loader writes its single line.
    EXPECT_THROW((*factory)(Json::parse("{}"), resolver), std::runtime_error);
}

}  // namespace
