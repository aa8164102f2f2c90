/*
 * Runs input actions from injected device events to callbacks and polled values. Actions come from
 * JSON assets; a test enables them, injects events and steps a frame, and in that frame's input
 * phase the events are processed. The checks look at the recorded order of started, performed and
 * canceled, at the flags that last for one frame, and at the value read. Later tests cover
 * disabling, destroying or throwing from inside a callback, and limits on which bindings may act.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/input/input_test_support.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using engine::Input;
using engine::InputAction;
using engine::KeyCode;

class InputActionTest : public rwtest::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        player = Load(rwtest::kPlayerInputJson);
        ux = Load(rwtest::kDefaultUxInputJson);
    }
    // Looks in the player asset first, so a name present in both resolves there. It needs a live
    // player asset, which matters in the test that resets the pointer.
    InputAction& Act(const char* name) {
        if (auto* a = player->TryFindAction(name)) return *a;
        return ux->FindAction(name);
    }
    std::unique_ptr<engine::InputActionAsset> player, ux;
};

TEST_F(InputActionTest, BackPerformsOncePerPressAndCancelsOnRelease) {
    auto& back = Act("Back");
    back.Enable();
    auto trace = Record(back);
    Input::InjectKeyDown(KeyCode::Escape);
    Frame();
    EXPECT_THAT(*trace, ElementsAre("started", "performed"));
    EXPECT_TRUE(back.IsPressed());
    EXPECT_TRUE(back.WasPressedThisFrame());
    // Holding the key adds no callbacks, and the "this frame" flag is gone although the action
    // stays pressed.
    Frames(3);
    EXPECT_THAT(*trace, ElementsAre("started", "performed"));
    EXPECT_FALSE(back.WasPressedThisFrame());
    Input::InjectKeyUp(KeyCode::Escape);
    Frame();
    EXPECT_THAT(*trace, ElementsAre("started", "performed", "canceled"));
    EXPECT_TRUE(back.WasReleasedThisFrame());
    EXPECT_FALSE(back.IsPressed());
}

// A tap shorter than a frame must not get lost: press and release are both processed in the next
// frame, so both flags are set while IsPressed is already false.
TEST_F(InputActionTest, PressAndReleaseBetweenFramesGiveBothFlagsInTheNextFrame) {
    auto& touch = Act("Touch");
    player->Enable();
    auto trace = Record(touch);
    Input::InjectTap({100, 200});
    EXPECT_FALSE(touch.WasPressedThisFrame());  // nothing happens before the input phase
    Frame();
    EXPECT_TRUE(touch.WasPressedThisFrame());
    EXPECT_TRUE(touch.WasReleasedThisFrame());
    EXPECT_FALSE(touch.IsPressed());
    // Press(behavior=2): performed on press and again on release.
    EXPECT_THAT(*trace, ElementsAre("started", "performed", "performed"));
    // The flags belong to one frame, so a step without new events clears them.
    Frame();
    EXPECT_FALSE(touch.WasPressedThisFrame());
    EXPECT_FALSE(touch.WasReleasedThisFrame());
}

// The callbacks expected from the press and from the release are kept apart, because the
// interaction decides on which side "performed" falls.
struct PressCase {
    const char* name;
    const char* interactions;
    std::vector<std::string> on_press;
    std::vector<std::string> on_release;
};

class PressBehavior : public rwtest::InputTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressBehavior, DecidesWhichCallbacksPressAndReleaseRaise) {
    // The interaction text is spliced into the JSON between two raw strings, so it must not
    // contain quotes or backslashes.
    const std::string json = std::string(R"js({"maps": [{"name": "M",
        "actions": [{"name": "A", "type": "Button", "interactions": ")js") +
                             GetParam().interactions + R"js("}],
        "bindings": [{"path": "<Keyboard>/space", "action": "A"}]}]})js";
    auto asset = Load(json.c_str());
    auto& a = asset->FindAction("A");
    a.Enable();
    auto trace = Record(a);
    Input::InjectKeyDown(KeyCode::Space);
    Frame();
    EXPECT_EQ(*trace, GetParam().on_press);
    // Cleared so that the second comparison sees nothing but the callbacks of the release.
    trace->clear();
    Input::InjectKeyUp(KeyCode::Space);
    Frame();
    EXPECT_EQ(*trace, GetParam().on_release);
    EXPECT_EQ(a.phase(), engine::InputActionPhase::Waiting);
}

// With behavior=1 the press gives only "started" and the release "performed". With behavior=2 both
// sides perform. In these two cases the release does not raise "canceled", so code waiting for
// that callback would not hear of the release.
INSTANTIATE_TEST_SUITE_P(
    Input, PressBehavior,
    ::testing::Values(
        PressCase{"NoInteraction", "", {"started", "performed"}, {"canceled"}},
        PressCase{"Press", "Press", {"started", "performed"}, {"canceled"}},
        PressCase{"PressOnly", "Press(behavior=0)", {"started", "performed"}, {"canceled"}},
        PressCase{"ReleaseOnly", "Press(behavior=1)", {"started"}, {"performed"}},
        PressCase{"PressAndRelease", "Press(behavior=2)", {"started", "performed"}, {"performed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputActionTest, MoveCompositeFollowsWasdAndIsNormalised) {
    auto& move = Act("Move");
    player->Enable();
    auto trace = Record(move);
    Input::InjectKeyDown(KeyCode::W);
    Frame();
    EXPECT_EQ(move.ReadValue<glm::vec2>(), glm::vec2(0, 1));
    EXPECT_THAT(*trace, ElementsAre("started", "performed"));
    Input::InjectKeyDown(KeyCode::D);
    Frame();
    const glm::vec2 v = move.ReadValue<glm::vec2>();
    // W and D together give (1, 1), whose length is the square root of 2. Scaled to length 1, both
    // parts become about 0.7071, so diagonals are no faster than straight moves.
    EXPECT_NEAR(v.x, 0.70710677f, 1e-6f);
    EXPECT_NEAR(v.y, 0.70710677f, 1e-6f);
    EXPECT_THAT(*trace, ElementsAre("started", "performed", "performed"));
    // The two releases are handled one after the other. Without W the value is (1, 0) and performs
    // once more; without D it is zero, which cancels. That explains the two extra entries.
    Input::InjectKeyUp(KeyCode::W);
    Input::InjectKeyUp(KeyCode::D);
    Frame();
    EXPECT_EQ(move.ReadValue<glm::vec2>(), glm::vec2(0, 0));
    EXPECT_THAT(*trace, ElementsAre("started", "performed", "performed", "performed", "canceled"));
    Input::InjectKeyDown(KeyCode::A);
    Frame();
    EXPECT_EQ(move.ReadValue<glm::vec2>(), glm::vec2(-1, 0));
    trace->clear();
    Input::InjectKeyDown(KeyCode::D);  // opposite sides cancel out
    Frame();
    EXPECT_EQ(move.ReadValue<glm::vec2>(), glm::vec2(0, 0));
    EXPECT_THAT(*trace, ElementsAre("canceled"));
}

TEST_F(InputActionTest, ValueWithInitialStateCheckActsOnKeysHeldWhenEnabled) {
    // Both keys go down and are processed before either action is enabled, so neither action sees
    // the press itself.
    Input::InjectKeyDown(KeyCode::S);
    Input::InjectKeyDown(KeyCode::Space);
    Frame();
    auto& move = Act("Move");
    auto trace = Record(move);
    player->Enable();
    // Enable does not raise callbacks by itself; the held key is picked up in the next input
    // phase.
    EXPECT_THAT(*trace, IsEmpty());
    Frame();
    EXPECT_THAT(*trace, ElementsAre("started", "performed"));
    EXPECT_EQ(move.ReadValue<glm::vec2>(), glm::vec2(0, -1));

    // A button without the check ignores a key already held until it is pressed again.
    auto asset = Load(R"js({"maps": [{"name": "M", "actions": [{"name": "Jump", "type": "Button"}],
                         "bindings": [{"path": "<Keyboard>/space", "action": "Jump"}]}]})js");
    auto& jump = asset->FindAction("Jump");
    jump.Enable();
    Frame();
    EXPECT_FALSE(jump.IsPressed());
    // Up and down arrive in the same frame. The action was not pressed before, so the key going up
    // does not count as a release.
    Input::InjectKeyUp(KeyCode::Space);
    Input::InjectKeyDown(KeyCode::Space);
    Frame();
    EXPECT_TRUE(jump.IsPressed());
    EXPECT_TRUE(jump.WasPressedThisFrame());
    EXPECT_FALSE(jump.WasReleasedThisFrame());
}

TEST_F(InputActionTest, TouchPositionPassesEveryChangeFromTouchOrMouse) {
    auto& position = Act("TouchPosition");
    player->Enable();
    std::vector<glm::vec2> seen;
    position.performed() +=
        [&](InputAction::CallbackContext& ctx) { seen.push_back(ctx.ReadValue<glm::vec2>()); };
    // Both positions belong to one frame and still give a callback each: the action reports
    // changes as they come and not just the last value of the frame.
    Input::InjectTouchDown({10, 20});
    Input::InjectTouchMove({30, 40});
    Input::InjectTouchMove({30, 40});  // no change, no callback
    Frame();
    EXPECT_THAT(seen, ElementsAre(glm::vec2(10, 20), glm::vec2(30, 40)));
    Input::InjectMouseMove({500, 600});
    Frame();
    EXPECT_EQ(position.ReadValue<glm::vec2>(), glm::vec2(500, 600));
    // The mouse moved last, so it is the control that now drives the value.
    EXPECT_EQ(position.activeControl(), "<Mouse>/position");
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(InputActionTest, TouchDeltaReturnsToZeroAtTheNextFrame) {
    auto& delta = Act("TouchDelta");
    player->Enable();
    Input::InjectTouchDown({10, 10});
    Input::InjectTouchMove({15, 30});
    Frame();
    // The difference between the two positions: (15, 30) - (10, 10) = (5, 20).
    EXPECT_EQ(delta.ReadValue<glm::vec2>(), glm::vec2(5, 20));
    Frame();
    EXPECT_EQ(delta.ReadValue<glm::vec2>(), glm::vec2(0, 0));
}

// Two controls hold one action. It counts as pressed from the first control going down until the
// last one goes up, so the second press and the first release raise no callbacks. The closing
// "performed" comes from the release, as Touch performs on both sides.
TEST_F(InputActionTest, MouseAndTouchBothDriveTouchWithoutRestartingIt) {
    auto& touch = Act("Touch");
    player->Enable();
    auto trace = Record(touch);
    Input::InjectTouchDown({1, 1});
    Frame();
    Input::InjectMouseDown();  // a second control while already pressed
    Frame();
    EXPECT_THAT(*trace, ElementsAre("started", "performed"));
    Input::InjectTouchUp({1, 1});
    Frame();
    EXPECT_TRUE(touch.IsPressed());  // the mouse still holds it
    Input::InjectMouseUp();
    Frame();
    EXPECT_FALSE(touch.IsPressed());
    EXPECT_THAT(*trace, ElementsAre("started", "performed", "performed"));
}

TEST_F(InputActionTest, DisabledActionReportsNothingReadsZeroAndCancelsWhatWasInProgress) {
    auto& touch = Act("Touch");
    auto& position = Act("TouchPosition");
    player->Enable();
    auto trace = Record(touch);
    Input::InjectTouchDown({50, 60});
    Frame();
    EXPECT_EQ(position.ReadValue<glm::vec2>(), glm::vec2(50, 60));
    player->Disable();
    // "canceled" is raised inside Disable, with no frame in between, so handlers have to expect it
    // at that point.
    EXPECT_THAT(*trace, ElementsAre("started", "performed", "canceled"));
    EXPECT_FALSE(touch.WasPressedThisFrame());
    EXPECT_FALSE(touch.IsPressed());
    EXPECT_EQ(position.ReadValue<glm::vec2>(), glm::vec2(0, 0));
    EXPECT_FALSE(player->enabled());
    // The release comes while the action is disabled; the trace stays at three entries.
    Input::InjectTouchUp({50, 60});
    Frame();
    EXPECT_FALSE(touch.WasReleasedThisFrame());
    EXPECT_EQ(trace->size(), 3u);
}

TEST_F(InputActionTest, MapAndActionEnableIndependently) {
    auto& map = player->FindActionMap("Player");
    map.FindAction("Touch").Enable();
    // One enabled action is enough for its map to report enabled, so this does not mean that the
    // rest of the map is active.
    EXPECT_TRUE(map.enabled());
    EXPECT_FALSE(map.FindAction("Move").enabled());
    map.Disable();
    EXPECT_FALSE(map.enabled());
    // The two assets are independent; nothing done to the player's map reaches the other one.
    EXPECT_FALSE(ux->enabled());
    map.Enable();
    for (const auto& a : map.actions())
        EXPECT_TRUE(a->enabled());
}

// The started handler destroys the asset that is raising the callback. The tap would go on to
// "performed", but the count stays at 1, so processing has to notice that its action is gone. From
// then on `touch` refers to a dead object and must not be used.
TEST_F(InputActionTest, HandlersMayDisableOrDestroyTheAssetWhileCallbacksRun) {
    auto& touch = Act("Touch");
    player->Enable();
    int calls = 0;
    touch.started() += [&](InputAction::CallbackContext&) {
        ++calls;
        player.reset();
    };
    touch.performed() += [&](InputAction::CallbackContext&) { ++calls; };
    Input::InjectTap({5, 5});
    Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(player, nullptr);
    // One more input phase, now with the asset gone, to show that nothing still points to it.
    Frame();
}

// The exception from the started handler is logged, and the performed handler of the same press is
// still called. One faulty handler does not block the rest.
TEST_F(InputActionTest, HandlerExceptionIsLoggedAndProcessingGoesOn) {
    auto& back = Act("Back");
    back.Enable();
    back.started() += [](InputAction::CallbackContext&) { throw std::runtime_error("boom"); };
    int performed = 0;
    back.performed() += [&](InputAction::CallbackContext& ctx) {
        EXPECT_TRUE(ctx.performed());
        // The back button reaches the action through its escape key binding.
        EXPECT_EQ(ctx.control(), "<Keyboard>/escape");
        ++performed;
    };
    Input::InjectBackButton();
    Frame();
    EXPECT_EQ(performed, 1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "boom"));
}

TEST_F(InputActionTest, BindingMaskLimitsBindingsToOneGroup) {
    auto& touch = Act("Touch");
    player->Enable();
    // The mask names a binding group. Bindings outside it do not act, so the mouse press does
    // nothing while the touch still works.
    player->SetBindingMask("Touch");
    Input::InjectMouseDown();
    Frame();
    EXPECT_FALSE(touch.IsPressed());
    Input::InjectTouchDown({0, 0});
    Frame();
    EXPECT_TRUE(touch.IsPressed());
    // An empty optional lifts the mask. The device list set next works the other way round and
    // leaves just the mouse bindings.
    player->SetBindingMask(std::nullopt);
    player->SetDevices(std::vector<std::string>{"<Mouse>"});
    // Both devices are released first, so that the mouse press which follows is a new one and sets
    // the flag.
    Input::InjectTouchUp({0, 0});
    Input::InjectMouseUp();
    Input::InjectMouseDown();
    Frame();
    EXPECT_TRUE(touch.WasPressedThisFrame());
}

TEST_F(InputActionTest, ProcessorsAndGamepadControls) {
    // The raw strings use the delimiter js because the processor text contains a closing
    // parenthesis followed by a quote, which would end a plain raw string early.
    auto asset = Load(R"js({"maps": [{"name": "M",
        "actions": [{"name": "Look", "type": "Value", "processors": "scaleVector2(x=2,y=3)"},
                    {"name": "Fire", "type": "Button"}],
        "bindings": [{"path": "<Gamepad>/leftStick", "action": "Look",
                      "processors": "invertVector2(invertX=false)"},
                     {"path": "<Gamepad>/rightTrigger", "action": "Fire"},
                     {"path": "<Gamepad>/buttonSouth", "action": "Fire"}]}]})js");
    asset->Enable();
    Input::InjectGamepadStick(engine::GamepadStick::Left, {0.5f, 0.25f});
    Input::InjectGamepadTrigger(engine::GamepadTrigger::Right, 0.3f);
    Frame();
    // The binding inverts y but not x, and the action scales by (2, 3): x is 0.5 * 2 = 1.0 and y
    // is -0.25 * 3 = -0.75.
    EXPECT_EQ(asset->FindAction("Look").ReadValue<glm::vec2>(), glm::vec2(1.0f, -0.75f));
    auto& fire = asset->FindAction("Fire");
    EXPECT_EQ(fire.phase(), engine::InputActionPhase::Started);  // actuated below the press point
    EXPECT_FALSE(fire.IsPressed());
    Input::InjectGamepadButton(engine::GamepadButton::South, true);
    Frame();
    EXPECT_TRUE(fire.IsPressed());
    // The fully pressed button takes over from the trigger held at 0.3, so the active control
    // changes although both are actuated.
    EXPECT_EQ(fire.activeControl(), "<Gamepad>/buttonSouth");
}

}  // namespace
