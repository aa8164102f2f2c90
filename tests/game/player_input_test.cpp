// The game's input map: the shipped designer data, failures, enabling, disposal, callbacks.
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/player_input.h"
#include "tests/game/joystick_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using ::testing::ElementsAre;
using Context = engine::InputAction::CallbackContext;

// Exercises the input wrapper over the joystick fixture, which supplies the shipped content folder
// and an input module. One shared check describes the full map and is applied to the shipped file,
// to the built-in description and to the fallback after a broken file. Construction from text
// throws on bad input, whereas default construction logs an error and falls back. The remaining
// tests cover enabling, disposal, and the delivery of injected keys, touches and mouse events to a
// receiver, which takes a frame after each injection.
class PlayerInputTest : public joysticktest::JoystickTest {};

// Flattens the actions to their names, keeping their order, so that a mismatch prints readable
// text instead of pointers.
std::vector<std::string> Names(const std::vector<engine::InputAction*>& actions) {
    std::vector<std::string> names;
    for (const auto* a : actions)
        names.push_back(a->name());
    return names;
}

// The map every level gets: from the shipped designer file, and from the built-in map when the
// file cannot be used.
void ExpectThePlayerMap(PlayerInput& input) {
    // A fatal assertion here leaves this helper but not the calling test, which carries on with
    // its own checks.
    ASSERT_NE(input.asset(), nullptr);
    EXPECT_EQ(input.asset()->name(), "PlayerInput");
    EXPECT_TRUE(input.asset()->loadWarnings().empty());
    EXPECT_THAT(Names(input.actions()),
                ElementsAre("TouchPosition", "TouchDelta", "Touch", "Move"));

    auto player = input.Player();
    ASSERT_NE(player.Get(), nullptr);
    EXPECT_EQ(player.Get()->name(), "Player");
    // Position passes each change through, Touch is a button, and Move is a value whose state is
    // also checked when it is enabled, so a key already held down counts.
    EXPECT_EQ(player.TouchPosition()->type(), engine::InputActionType::PassThrough);
    EXPECT_EQ(player.TouchDelta()->expectedControlType(), "Vector2");
    EXPECT_EQ(player.Touch()->type(), engine::InputActionType::Button);
    EXPECT_EQ(player.Touch()->interactions(), "Press(behavior=2)");
    EXPECT_EQ(player.Move()->type(), engine::InputActionType::Value);
    EXPECT_TRUE(player.Move()->initialStateCheck());
    EXPECT_FALSE(player.Touch()->initialStateCheck());

    // Each binding becomes one line: action, path, groups in brackets, name, then a composite or
    // part mark. Unnamed bindings end in a space, as in "Touch <Mouse>/press [Keyboard] ", and the
    // expected rows must keep it.
    std::vector<std::string> rows;
    for (const auto* b : input.bindings())
        rows.push_back(b->action + " " + b->path + " [" + b->groups + "] " + b->name +
                       (b->isComposite ? " composite" : "") +
                       (b->isPartOfComposite ? " part" : ""));
    // Order is part of the check. The composite row comes directly before its four parts and has
    // no group of its own; mouse bindings belong to the Keyboard group.
    EXPECT_THAT(
        rows, ElementsAre("TouchPosition <Touchscreen>/primaryTouch/position [Touch] ",
                          "TouchPosition <Mouse>/position [Keyboard] ",
                          "Touch <Touchscreen>/primaryTouch/press [Touch] ",
                          "Touch <Mouse>/press [Keyboard] ", "Move 2DVector [] 2D Vector composite",
                          "Move <Keyboard>/#(W) [Keyboard] up part",
                          "Move <Keyboard>/#(S) [Keyboard] down part",
                          "Move <Keyboard>/#(A) [Keyboard] left part",
                          "Move <Keyboard>/#(D) [Keyboard] right part",
                          "TouchDelta <Touchscreen>/primaryTouch/delta [Touch] ",
                          "TouchDelta <Mouse>/delta [Keyboard] "));
    // Ids are checked for presence and not for value.
    for (const auto* b : input.bindings())
        EXPECT_FALSE(b->id.empty()) << b->path;

    ASSERT_NE(input.TouchScheme(), nullptr);
    EXPECT_EQ(input.TouchScheme()->bindingGroup, "Touch");
    ASSERT_EQ(input.TouchScheme()->devices.size(), 1u);
    EXPECT_EQ(input.TouchScheme()->devices[0].devicePath, "<Touchscreen>");
    EXPECT_FALSE(input.TouchScheme()->devices[0].isOptional);
    ASSERT_NE(input.KeyboardScheme(), nullptr);
    EXPECT_EQ(input.KeyboardScheme()->devices[0].devicePath, "<Keyboard>");
    EXPECT_FALSE(input.bindingMask().has_value());
}

TEST_F(PlayerInputTest, ShippedAssetHoldsThePlayerMap) {
    PlayerInput input;
    ExpectThePlayerMap(input);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(PlayerInputTest, TheBuiltInMapIsTheSameMap) {
    // The description is dumped to text and parsed again, so this also covers the constructor that
    // takes JSON.
    PlayerInput input(PlayerInput::BuiltInDescription().dump());
    ExpectThePlayerMap(input);
}

TEST_F(PlayerInputTest, ForwardedLookups) {
    PlayerInput input;
    EXPECT_EQ(input.FindAction("Player/Touch"), input.Player().Touch());
    // An unknown name gives null by default and throws when the second argument is true.
    EXPECT_EQ(input.FindAction("nope"), nullptr);
    EXPECT_THROW(input.FindAction("nope", true), std::out_of_range);
    EXPECT_TRUE(input.Contains(*input.Player().Move()));

    engine::InputBinding mask;
    // Just the path is filled in, so the other fields of the mask do not restrict the match.
    mask.path = "<Mouse>/press";
    engine::InputAction* found = nullptr;
    // The index counts within the action that was found: "<Mouse>/press" is fourth in the whole
    // map but second on Touch, hence 1.
    EXPECT_EQ(input.FindBinding(mask, found), 1);  // Touch's second binding
    EXPECT_EQ(found, input.Player().Touch());
}

// One unusable text and the kind of exception it must cause. Text that cannot be read as an input
// asset gives InputAssetError; a readable asset lacking the Player map or one of its actions gives
// out_of_range.
struct BadDescription {
    const char* name;
    std::string json;
    bool out_of_range;  // a missing name rather than an unusable description
};

class PlayerInputRefuses : public PlayerInputTest,
                           public ::testing::WithParamInterface<BadDescription> {};

TEST_P(PlayerInputRefuses, ThrowsAndKeepsNothing) {
    const auto& c = GetParam();
    if (c.out_of_range)
        EXPECT_THROW(PlayerInput input(c.json), std::out_of_range);
    else
        EXPECT_THROW(PlayerInput input(c.json), engine::InputAssetError);
}

// The four required actions, spliced into the NoPlayerMap case so that the map's name is the
// single thing wrong there.
const std::string kActions =
    R"js([{"name": "TouchPosition"}, {"name": "TouchDelta"}, {"name": "Touch"}, {"name": "Move"}])js";

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerInputRefuses,
    ::testing::Values(
        BadDescription{"NotJson", "{maps", false}, BadDescription{"NotAnObject", "[1, 2]", false},
        BadDescription{"OtherType", R"js({"type": "AudioClip", "maps": []})js", false},
        BadDescription{"MalformedMap", R"js({"maps": [{"actions": 3}]})js", false},
        BadDescription{"NoPlayerMap",
                       R"js({"maps": [{"name": "UI", "actions": )js" + kActions + "}]}", true},
        BadDescription{"NoMoveAction",
                       R"js({"maps": [{"name": "Player", "actions": [{"name": "TouchPosition"},
                           {"name": "TouchDelta"}, {"name": "Touch"}]}]})js",
                       true}),
    [](const auto& info) { return std::string(info.param.name); });

// A designer file that is missing or cannot be used is one error line, and the level gets the
// built-in map all the same.
struct BrokenFile {
    const char* name;
    const char* text;  // none: no file at all
};

class PlayerInputFallback : public PlayerInputTest,
                            public ::testing::WithParamInterface<BrokenFile> {
protected:
    // A folder per test stands in for the content root. The fixture's TearDown points the root
    // back to "content" before this member is destroyed.
    rwtest::TempFolder root_{"rw-player-input"};
};

TEST_P(PlayerInputFallback, OneErrorLineAndTheBuiltInMap) {
    // The assets folder is made even for the Missing case, so what is absent there is the file
    // alone.
    std::filesystem::create_directories(root_.path() / "assets");
    if (GetParam().text)
        rwtest::WriteFile(root_.path() / "assets" / "PlayerInput.json", GetParam().text);
    engine::Content::SetRoot(root_.path().string());
    // Cleared just before construction, so the single error counted below comes from the wrapper.
    log().Clear();
    PlayerInput input;
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "the built-in map is used"));
    ExpectThePlayerMap(input);
}

// The cases cover both kinds of failure: text that is no usable asset, and a valid asset with a
// missing map or action. Either way the whole file is dropped in favour of the built-in map;
// nothing is merged.
INSTANTIATE_TEST_SUITE_P(
    Files, PlayerInputFallback,
    ::testing::Values(
        BrokenFile{"Missing", nullptr}, BrokenFile{"Truncated", "{\"type\": \"InputActionAsset\","},
        BrokenFile{"OtherType", R"js({"type": "AudioClip"})js"},
        BrokenFile{"MoveRemoved", R"js({"type": "InputActionAsset", "maps": [{"name": "Player",
            "actions": [{"name": "TouchPosition"}, {"name": "TouchDelta"}, {"name": "Touch"}]}]})js"},
        BrokenFile{"MapRenamed", R"js({"maps": [{"name": "Hero", "actions": []}]})js"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerInputTest, EnableDisableAndEachWrapperOwnsItsAsset) {
    PlayerInput first;
    PlayerInput second;
    EXPECT_FALSE(first.Player().enabled());
    first.Enable();
    EXPECT_TRUE(first.Player().enabled());
    EXPECT_TRUE(first.Player().Touch()->enabled());
    // Enabling one wrapper leaves the other disabled, so two wrappers do not share an asset
    // although they load the same file.
    EXPECT_FALSE(second.Player().enabled());
    // The map can be switched through the Player view as well as through the wrapper; both act on
    // the same state.
    first.Player().Disable();
    EXPECT_FALSE(first.Player().Move()->enabled());
    first.Player().Enable();
    first.Disable();
    EXPECT_FALSE(first.Player().enabled());
}

TEST_F(PlayerInputTest, DisposeDestroysTheAssetAndEmptiesEverything) {
    PlayerInput input;
    input.Enable();
    // The reference is taken before disposal, because afterwards the wrapper returns null and
    // could not show that the asset itself was destroyed.
    engine::Ref<engine::InputActionAsset> asset = input.asset();
    input.Dispose();
    EXPECT_TRUE(asset.IsNone());
    EXPECT_EQ(input.asset(), nullptr);
    EXPECT_EQ(input.Player().Touch(), nullptr);
    EXPECT_EQ(input.Player().Get(), nullptr);
    EXPECT_FALSE(input.Player().enabled());
    EXPECT_TRUE(input.actions().empty());
    EXPECT_TRUE(input.bindings().empty());
    EXPECT_EQ(input.TouchScheme(), nullptr);
    engine::InputAction* found = nullptr;
    // With no asset left, even an empty mask matches nothing and the result is -1.
    EXPECT_EQ(input.FindBinding({}, found), -1);
    input.Enable();  // nothing to do, nothing breaks
    // A second disposal must be harmless, and the frame after it shows that input processing copes
    // with the asset being gone.
    input.Dispose();
    Frame();
}

// Records each callback as "name:phase", for example "move:Started", so tests can compare both
// order and phase.
class Receiver : public PlayerInput::IPlayerActions {
public:
    void OnTouchPosition(Context& c) override { Note("position", c); }
    void OnTouchDelta(Context& c) override { Note("delta", c); }
    void OnTouch(Context& c) override { Note("touch", c); }
    void OnMove(Context& c) override { Note("move", c); }
    std::vector<std::string> calls;

private:
    void Note(const char* what, Context& c) {
        calls.push_back(std::string(what) + ":" + std::string(engine::ToString(c.phase())));
    }
};

TEST_F(PlayerInputTest, SetCallbacksSwitchesReceivers) {
    PlayerInput input;
    input.Enable();
    Receiver first;
    Receiver second;
    input.Player().SetCallbacks(&first);
    engine::Input::InjectKeyDown(engine::KeyCode::W);
    Frame();
    // One key press yields two calls in the same frame, Started and then Performed.
    EXPECT_THAT(first.calls, ElementsAre("move:Started", "move:Performed"));

    // Switched while W is still held: the release goes to the second receiver alone, and the first
    // one's list stays as it was.
    input.Player().SetCallbacks(&second);
    engine::Input::InjectKeyUp(engine::KeyCode::W);
    Frame();
    EXPECT_THAT(first.calls, ElementsAre("move:Started", "move:Performed"));
    EXPECT_THAT(second.calls, ElementsAre("move:Canceled"));

    // Null detaches the current receiver, so the tap on D reaches nobody and the count stays at 1.
    input.Player().SetCallbacks(nullptr);
    engine::Input::InjectKeyTap(engine::KeyCode::D);
    Frame();
    EXPECT_EQ(second.calls.size(), 1u);
}

TEST_F(PlayerInputTest, TouchActsOnPressAndReleaseForTouchAndMouse) {
    PlayerInput input;
    input.Enable();
    Receiver receiver;
    input.Player().SetCallbacks(&receiver);
    engine::Input::InjectTouchDown({10, 20});
    Frame();
    EXPECT_TRUE(input.Player().Touch()->WasPressedThisFrame());
    EXPECT_EQ(input.Player().TouchPosition()->ReadValue<glm::vec2>(), glm::vec2(10, 20));
    // Press and release need separate frames, because the pressed and released flags hold for a
    // single frame.
    engine::Input::InjectTouchUp({10, 20});
    Frame();
    EXPECT_TRUE(input.Player().Touch()->WasReleasedThisFrame());
    EXPECT_THAT(receiver.calls, ::testing::Contains("touch:Started"));
    // The Press(behavior=2) interaction performs on both edges: once for touching down and once
    // for lifting.
    EXPECT_EQ(std::count(receiver.calls.begin(), receiver.calls.end(), "touch:Performed"), 2);

    // The same action must react to the mouse after a touch, and the position action must switch
    // to the pointer that moved last.
    engine::Input::InjectMouseMove({500, 600});
    engine::Input::InjectMouseDown();
    Frame();
    EXPECT_TRUE(input.Player().Touch()->WasPressedThisFrame());
    EXPECT_EQ(input.Player().TouchPosition()->ReadValue<glm::vec2>(), glm::vec2(500, 600));
}

}  // namespace
