// Device paths that the game's action assets use beyond single keys: the primary touch and the
// touch slots, the either-side key modifiers, and the Hold interaction.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/input/input_test_support.h"

namespace {

using engine::Input;
using engine::KeyCode;
using ::testing::ElementsAre;

// Builds an asset with one map "M" and one action "A", with one binding for each path. The
// arguments are pasted into the JSON unescaped, so they must not contain quotes or backslashes. An
// empty path list gives an empty bindings array.
std::string OneAction(const std::string& type, const std::string& interactions,
                      const std::vector<std::string>& paths) {
    std::string bindings;
    for (const auto& p : paths)
        bindings +=
            std::string(bindings.empty() ? "" : ",") + R"({"path": ")" + p + R"(", "action": "A"})";
    return R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": ")" + type +
           R"(", "interactions": ")" + interactions + R"("}], "bindings": [)" + bindings + "]}]}";
}

class DevicePathTest : public rwtest::InputTest {};

TEST_F(DevicePathTest, APrimaryTouchDrivesThePointerPositionAndASecondFingerDoesNot) {
    auto asset = Load(rwtest::kPlayerInputJson);
    auto& position = asset->FindAction("TouchPosition");
    auto& touch = asset->FindAction("Touch");
    asset->Enable();
    Input::InjectTouchDown({120, 340}, 3);
    Frame();
    EXPECT_TRUE(touch.WasPressedThisFrame());
    EXPECT_EQ(position.ReadValue<glm::vec2>(), glm::vec2(120, 340));
    EXPECT_EQ(position.activeControl(), "<Touchscreen>/primaryTouch/position");
    // Finger 4 lands and moves while finger 3 is still down, so the position must stay at (120,
    // 340). Finger 3 must still drive it afterwards.
    Input::InjectTouchDown({900, 900}, 4);
    Input::InjectTouchMove({950, 910}, 4);
    Frame();
    EXPECT_EQ(position.ReadValue<glm::vec2>(), glm::vec2(120, 340));
    Input::InjectTouchMove({130, 300}, 3);
    Frame();
    EXPECT_EQ(position.ReadValue<glm::vec2>(), glm::vec2(130, 300));
    EXPECT_TRUE(log().Texts(engine::LogLevel::Warning).empty());
}

TEST_F(DevicePathTest, FingersTakeTheLowestFreeTouchSlotUntilTheyLift) {
    // Each asset has its own action "A", so slot 0's position and slot 1's press can be watched
    // apart.
    auto first = Load(OneAction("PassThrough", "", {"<Touchscreen>/touch0/position"}).c_str());
    auto second = Load(OneAction("Button", "", {"<Touchscreen>/touch1/press"}).c_str());
    auto& position = first->FindAction("A");
    auto& press = second->FindAction("A");
    position.Enable();
    press.Enable();
    // One reference serves the whole test, so the slots are expected to change in place as frames
    // run.
    const engine::Touchscreen& screen = *engine::Touchscreen::current();

    // The finger ids differ from the slot numbers on purpose: 5 lands first and takes slot 0, 7
    // takes slot 1.
    Input::InjectTouchDown({10, 10}, 5);
    Input::InjectTouchDown({50, 50}, 7);
    Frame();
    EXPECT_EQ(screen.slot(0).finger, 5);
    EXPECT_EQ(screen.slot(1).finger, 7);
    EXPECT_EQ(position.ReadValue<glm::vec2>(), glm::vec2(10, 10));
    EXPECT_TRUE(press.WasPressedThisFrame());

    Input::InjectTouchMove({20, 15}, 5);
    Frame();
    // The delta is the movement since the last frame: (20, 15) minus (10, 10) is (10, 5). The next
    // frame has no move event and must bring it back to zero.
    EXPECT_EQ(screen.slot(0).delta, glm::vec2(10, 5));
    EXPECT_EQ(position.ReadValue<glm::vec2>(), glm::vec2(20, 15));
    Frame();
    EXPECT_EQ(screen.slot(0).delta, glm::vec2(0, 0));

    // The lifted finger's slot keeps its last position and is the next finger's.
    Input::InjectTouchUp({20, 15}, 5);
    Frame();
    EXPECT_FALSE(screen.slot(0).press.pressed);
    EXPECT_EQ(screen.slot(0).position, glm::vec2(20, 15));
    // Lifting the finger in slot 0 must not shift finger 7 down, so the press bound to touch1 goes
    // on.
    EXPECT_TRUE(press.IsPressed());
    // Slot 1 is still taken by finger 7, so the new finger goes into slot 0, not into a slot after
    // the last one used.
    Input::InjectTouchDown({80, 80}, 9);
    Frame();
    EXPECT_EQ(screen.slot(0).finger, 9);
    EXPECT_EQ(position.ReadValue<glm::vec2>(), glm::vec2(80, 80));

    // A cancel names the finger without a position. It must still release the button bound to that
    // slot, and it leaves the slot without a finger.
    Input::InjectTouchCancel(7);
    Frame();
    EXPECT_TRUE(press.WasReleasedThisFrame());
    EXPECT_FALSE(screen.slot(1).finger.has_value());
}

TEST_F(DevicePathTest, AnEleventhFingerHasNoSlot) {
    // Fingers 100 to 110 land in one frame. With ten slots, finger 109 gets the last one and 110
    // gets none.
    for (int finger = 0; finger < engine::kTouchSlotCount + 1; ++finger)
        Input::InjectTouchDown({static_cast<float>(finger), 0}, 100 + finger);
    Frame();
    const engine::Touchscreen& screen = *engine::Touchscreen::current();
    EXPECT_EQ(screen.slot(engine::kTouchSlotCount - 1).finger, 109);
    // The list of touches is not bounded by the slots, so it holds the eleventh finger too.
    EXPECT_EQ(screen.touches().size(), 11u);
    // Finger 110 has no slot, so lifting it must leave the press in each slot untouched.
    Input::InjectTouchUp({0, 0}, 110);
    Frame();
    for (int slot = 0; slot < engine::kTouchSlotCount; ++slot)
        EXPECT_TRUE(screen.slot(slot).press.pressed) << slot;
}

TEST_F(DevicePathTest, AModifierIsHeldWhileEitherKeyOfItsPairIs) {
    auto asset = Load(OneAction("Button", "", {"<Keyboard>/shift"}).c_str());
    auto& shift = asset->FindAction("A");
    shift.Enable();
    auto trace = Record(shift);
    Input::InjectKeyDown(KeyCode::LeftShift);
    Frame();
    // The right key goes down and the left goes up within one frame. The modifier must see no gap,
    // or the trace would hold a second round of callbacks.
    Input::InjectKeyDown(KeyCode::RightShift);
    Input::InjectKeyUp(KeyCode::LeftShift);
    Frame();
    EXPECT_TRUE(shift.IsPressed());
    Input::InjectKeyUp(KeyCode::RightShift);
    Frame();
    EXPECT_THAT(*trace, ElementsAre("started", "performed", "canceled"));

    // One action takes both a modifier path, which either control key satisfies, and the path of a
    // single key, which its left twin must not satisfy.
    auto ctrl = Load(OneAction("Button", "", {"<Keyboard>/ctrl", "<Keyboard>/rightAlt"}).c_str());
    auto& either = ctrl->FindAction("A");
    either.Enable();
    Input::InjectKeyDown(KeyCode::LeftAlt);
    Frame();
    EXPECT_FALSE(either.IsPressed());  // only the right alt is bound
    Input::InjectKeyDown(KeyCode::RightControl);
    Frame();
    EXPECT_TRUE(either.WasPressedThisFrame());
    EXPECT_TRUE(log().Texts(engine::LogLevel::Warning).empty());
}

struct HoldCase {
    const char* name;
    const char* interactions;
    int held_frames;                     // frames of 0.1 s from the press to the release
    std::vector<std::string> per_frame;  // callbacks of each frame, the release frame last
};

// Lets gtest print a failing case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const HoldCase& c) {
    return os << c.name;
}

// The fixture already brings in gtest's Test base, so the parameter comes through
// WithParamInterface. TestWithParam would add a second Test base.
class HoldInteraction : public rwtest::InputTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldInteraction, PerformsOnceTheControlHasStayedPressedForItsDuration) {
    const HoldCase& c = GetParam();
    auto asset = Load(OneAction("Button", c.interactions, {"<Keyboard>/space"}).c_str());
    auto& a = asset->FindAction("A");
    a.Enable();
    auto trace = Record(a);
    std::vector<std::string> per_frame;
    Input::InjectKeyDown(KeyCode::Space);
    // Runs held_frames + 1 frames, the last of which gets the key release. With held_frames at 2,
    // frames 0 and 1 are held and frame 2 releases, so per_frame has three entries.
    for (int frame = 0; frame <= c.held_frames; ++frame) {
        if (frame == c.held_frames) Input::InjectKeyUp(KeyCode::Space);
        // Cleared before the frame runs, so that each entry holds the callbacks of that frame
        // alone. A frame without callbacks gives an empty string.
        trace->clear();
        Frame(0.1);
        std::string calls;
        for (const auto& call : *trace)
            calls += (calls.empty() ? "" : ",") + call;
        per_frame.push_back(calls);
    }
    EXPECT_EQ(per_frame, c.per_frame);
    // The action must be back at rest after the release, whether or not the hold was completed.
    EXPECT_EQ(a.phase(), engine::InputActionPhase::Waiting);
    EXPECT_TRUE(log().Texts(engine::LogLevel::Warning).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Input, HoldInteraction,
    ::testing::Values(
        HoldCase{"CompletesAfterItsDuration",
                 "Hold(duration=0.3)",
                 5,
                 {"started", "", "", "performed", "", "canceled"}},
        HoldCase{"ReleasedEarlyOnlyCancels", "Hold(duration=0.3)", 2, {"started", "", "canceled"}},
        HoldCase{"DefaultDurationIsFourTenths",
                 "Hold",
                 5,
                 {"started", "", "", "", "performed", "canceled"}},
        HoldCase{"ZeroDurationPerformsWithThePress",
                 "Hold(duration=0)",
                 1,
                 {"started,performed", "canceled"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
