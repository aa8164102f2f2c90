/*
 * Loads input action assets from JSON and checks what comes out: maps, actions, bindings, control
 * schemes, lookups and messages. A malformed asset fails in one of two ways: FromJson logs a
 * single error and returns null, while the registered factory throws InputAssetError and logs
 * nothing. Unknown processors, interactions, devices or action names do not stop a load; they give
 * warnings, which are both logged and kept on the asset. The malformed cases call FromJson
 * directly, because the fixture's Load reports a test failure on null.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/asset.h"
#include "tests/engine/input/input_test_support.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using engine::InputActionAsset;
using engine::InputActionType;

class InputAssetTest : public rwtest::InputTest {};

TEST_F(InputAssetTest, PlayerMapLoadsActionsBindingsAndSchemesInOrder) {
    auto asset = Load(rwtest::kPlayerInputJson);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->name(), "PlayerInput");
    EXPECT_EQ(asset->AssetType(), "InputActionAsset");
    auto& map = asset->FindActionMap("Player");
    std::vector<std::string> names;
    for (const auto& a : map.actions())
        names.push_back(a->name());
    // The actions must keep the order in which the JSON declares them.
    EXPECT_THAT(names, ElementsAre("TouchPosition", "TouchDelta", "Touch", "Move"));

    auto& touch = map.FindAction("Touch");
    EXPECT_EQ(touch.type(), InputActionType::Button);
    EXPECT_EQ(touch.interactions(), "Press(behavior=2)");
    EXPECT_EQ(map.FindAction("TouchPosition").type(), InputActionType::PassThrough);
    auto& move = map.FindAction("Move");
    EXPECT_EQ(move.type(), InputActionType::Value);
    EXPECT_TRUE(move.initialStateCheck());
    ASSERT_EQ(move.bindings().size(), 5u);  // the composite head and its four parts
    EXPECT_TRUE(move.bindings()[0]->isComposite);
    EXPECT_EQ(move.bindings()[1]->name, "up");
    EXPECT_EQ(move.bindings()[1]->path, "<Keyboard>/#(W)");
    // An action's bindings keep their JSON order, so index 1 is the mouse press, after the touch
    // press.
    EXPECT_EQ(touch.bindings()[1]->groups, "Keyboard");

    // Two bindings each for TouchPosition, TouchDelta and Touch, and five for Move, make eleven.
    // The composite head and its parts each count as one.
    EXPECT_EQ(asset->bindings().size(), 11u);
    ASSERT_EQ(asset->controlSchemes().size(), 2u);
    // The index follows the JSON order, Touch at 0 and Keyboard at 1. A scheme that is not there
    // gives -1.
    EXPECT_EQ(asset->FindControlSchemeIndex("Keyboard"), 1);
    EXPECT_EQ(asset->FindControlSchemeIndex("Gamepad"), -1);
    const auto* scheme = asset->FindControlScheme("Touch");
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->bindingGroup, "Touch");
    ASSERT_EQ(scheme->devices.size(), 1u);
    EXPECT_EQ(scheme->devices[0].devicePath, "<Touchscreen>");
    EXPECT_FALSE(scheme->devices[0].isOptional);
    EXPECT_TRUE(asset->loadWarnings().empty());
    EXPECT_EQ(log().Lines().size(), 0u);
}

TEST_F(InputAssetTest, DefaultUxMapHasBackOnEscapeInBothGroups) {
    auto asset = Load(rwtest::kDefaultUxInputJson);
    ASSERT_TRUE(asset);
    auto& back = asset->FindAction("Input/Back");
    EXPECT_EQ(back.fullName(), "Input/Back");
    EXPECT_EQ(back.interactions(), "Press");
    ASSERT_EQ(back.bindings().size(), 2u);
    EXPECT_EQ(back.bindings()[0]->path, "<Keyboard>/escape");
    EXPECT_EQ(back.bindings()[1]->groups, "Touch");

    engine::InputAction* found = nullptr;
    // Only the groups are filled in, so the search goes by group alone. Both bindings of Back have
    // the same path, and Touch is the second, hence index 1.
    engine::InputBinding mask;
    mask.groups = "Touch";
    EXPECT_EQ(asset->FindBinding(mask, found), 1);
    EXPECT_EQ(found, &back);
    mask.groups = "Gamepad";
    EXPECT_EQ(asset->FindBinding(mask, found), -1);
    // A failed search must reset the output pointer; here it still held Back from the search
    // before.
    EXPECT_EQ(found, nullptr);
}

TEST_F(InputAssetTest, FindByNameIdOrPath) {
    auto asset = Load(rwtest::kPlayerInputJson);
    // Comparing addresses proves that both lookups reach the same action object, not merely one
    // with equal contents.
    EXPECT_EQ(&asset->FindAction("Touch"), &asset->FindAction("Player/Touch"));
    // Names match without regard to case. An id works in place of a name, with or without braces
    // around it, for actions and for maps.
    EXPECT_EQ(&asset->FindAction("touch"), &asset->FindAction("a3"));
    EXPECT_EQ(&asset->FindAction("{a3}"), &asset->FindAction("a3"));
    EXPECT_EQ(&asset->FindActionMap("{5b8f2c1e-0a6d-4f1b-9a43-2d7c1e9b0a01}"),
              &asset->FindActionMap("Player"));
    EXPECT_TRUE(asset->Contains(asset->FindAction("Move")));
}

TEST_F(InputAssetTest, UnknownNamesThrowOutOfRangeAndTryVariantsReturnNone) {
    auto asset = Load(rwtest::kPlayerInputJson);
    EXPECT_THROW(asset->FindAction("Jump"), std::out_of_range);
    // Touch does exist in the Player map, so this shows that the map part of the path is honoured
    // and not skipped.
    EXPECT_THROW(asset->FindAction("Other/Touch"), std::out_of_range);
    EXPECT_THROW(asset->FindActionMap("UI"), std::out_of_range);
    EXPECT_THROW(asset->FindActionMap("Player").FindAction("Jump"), std::out_of_range);
    EXPECT_EQ(asset->TryFindAction("Jump"), nullptr);
    EXPECT_EQ(asset->TryFindActionMap("UI"), nullptr);
    // EXPECT_THROW cannot look at the message, so the call is repeated to catch it. The message
    // must quote the name that was asked for. Should nothing be thrown, the check further up has
    // already failed.
    try {
        asset->FindAction("Jump");
    } catch (const std::out_of_range& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"Jump\""));
    }
}

struct MalformedCase {
    const char* name;
    const char* json;
    const char* fragment;  // expected in the single error line
};

class MalformedAsset : public rwtest::InputTest,
                       public ::testing::WithParamInterface<MalformedCase> {};

TEST_P(MalformedAsset, GivesOneErrorLineAndNoAsset) {
    auto asset = InputActionAsset::FromJson(GetParam().json);
    EXPECT_EQ(asset, nullptr);
    const auto errors = log().Texts(engine::LogLevel::Error);
    // Must stop the test when there is no error, as the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(GetParam().fragment));
    // The message has to fit on one log line, even when it comes from broken JSON syntax.
    EXPECT_EQ(errors[0].find('\n'), std::string::npos);
}

// For a wrong field the fragment holds its place in the JSON, with indexes counted from 0, so
// maps[0].actions[0].name is the name of the first action in the first map. Several rows also
// leave out the asset's own name, and the expected error is still the one about the field under
// test.
INSTANTIATE_TEST_SUITE_P(
    Input, MalformedAsset,
    ::testing::Values(
        MalformedCase{"NotJson", R"js({"name": "X", "maps": [)js", "malformed JSON"},
        MalformedCase{"RootNotObject", R"js([1, 2])js", "expected a JSON object"},
        MalformedCase{"MapsNotArray", R"js({"name": "X", "maps": {}})js",
                      "maps: expected an array"},
        MalformedCase{"MapWithoutName", R"js({"maps": [{"actions": []}]})js", "maps[0].name"},
        MalformedCase{"ActionNameNotString",
                      R"js({"name": "X", "maps": [{"name": "M", "actions": [{"name": 3}]}]})js",
                      "maps[0].actions[0].name: expected a string"},
        MalformedCase{
            "UnknownActionType",
            R"js({"maps": [{"name": "M", "actions": [{"name": "A", "type": "Axis"}]}]})js",
            "unknown action type \"Axis\""},
        MalformedCase{"DuplicateAction",
                      R"js({"maps": [{"name": "M", "actions": [{"name": "A"}, {"name": "A"}]}]})js",
                      "appears twice"},
        MalformedCase{"FlagNotBool",
                      R"js({"maps": [{"name": "M", "actions": [{"name": "A"}],
                          "bindings": [{"path": "<Keyboard>/a", "action": "A",
                                        "isComposite": "no"}]}]})js",
                      "bindings[0].isComposite: expected true or false"},
        MalformedCase{"SchemeDevicesNotArray",
                      R"js({"controlSchemes": [{"name": "K", "devices": 1}]})js",
                      "controlSchemes[0].devices: expected an array"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputAssetTest, UnknownTextsAreKeptAndWarnedOncePerName) {
    // The raw string needs its js delimiter, because a text like wobble(x=1) followed by a quote
    // would close a plain raw string early.
    auto asset = Load(R"js({
      "name": "Odd",
      "maps": [{"name": "M",
        "actions": [{"name": "A", "type": "Button", "processors": "wobble(x=1)",
                     "interactions": "Wiggle(times=2)"}],
        "bindings": [
          {"path": "<Keyboard>/space", "action": "A", "processors": "wobble"},
          {"path": "<Keyboard>/enter", "action": "A", "processors": "wobble,scale(factor=2)"},
          {"path": "<Joystick>/trigger", "action": "A"},
          {"path": "<Joystick>/trigger", "action": "A"},
          {"path": "<Keyboard>/q", "action": "Missing"}
        ]}]})js");
    ASSERT_TRUE(asset);
    const auto warnings = log().Texts(engine::LogLevel::Warning);
    // Repeats are dropped by name: "wobble" stands in three places and the joystick path in two,
    // yet each warns once. With "Wiggle" and "Missing" that makes four. The checks below also fix
    // their order.
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_THAT(warnings[0], HasSubstr("unknown processor \"wobble\""));
    EXPECT_THAT(warnings[1], HasSubstr("unknown interaction \"Wiggle\""));
    EXPECT_THAT(warnings[2], HasSubstr("unknown device path \"<Joystick>/trigger\""));
    EXPECT_THAT(warnings[3], HasSubstr("unknown action \"Missing\""));
    EXPECT_EQ(log().ErrorCount(), 0u);
    EXPECT_EQ(asset->loadWarnings().size(), 4u);

    // Kept verbatim, and the known parts still work.
    auto& a = asset->FindAction("A");
    EXPECT_EQ(a.processors(), "wobble(x=1)");
    EXPECT_EQ(a.bindings()[1]->processors, "wobble,scale(factor=2)");
    a.Enable();
    // Return is the key behind <Keyboard>/enter, whose binding has "wobble,scale(factor=2)". The
    // unknown processor must let the value through, so a pressed key's 1 becomes 2.
    engine::Input::InjectKeyDown(engine::KeyCode::Return);
    Frame();
    EXPECT_TRUE(a.WasPressedThisFrame());
    EXPECT_FLOAT_EQ(a.ReadValue<float>(), 2.0f);
}

TEST_F(InputAssetTest, MissingFieldsTakeDefaultsAndExtraKeysAreIgnored) {
    auto asset = Load(R"js({"type": "InputActionAsset", "name": "Min",
                         "maps": [{"name": "M", "actions": [{"name": "A"}],
                                   "bindings": [{"path": "<Keyboard>/a", "action": "A",
                                                 "extra": 1}]}]})js");
    ASSERT_TRUE(asset);
    auto& a = asset->FindAction("A");
    // An action without a type is a Value. Its missing id reads as an empty string, and the
    // initial state check stays off unless the JSON turns it on.
    EXPECT_EQ(a.type(), InputActionType::Value);
    EXPECT_EQ(a.id(), "");
    EXPECT_FALSE(a.initialStateCheck());
    EXPECT_TRUE(asset->controlSchemes().empty());
}

TEST_F(InputAssetTest, RegisteredAssetTypeBuildsFromDescriptionAndThrowsOnMalformed) {
    // Registration has to come before the lookup, which otherwise might not find the type.
    engine::RegisterInputAssetTypes();
    const engine::AssetFactory* factory = engine::AssetTypes::Find("InputActionAsset");
    ASSERT_NE(factory, nullptr);
    // Resolves no references at all, so the factory has to build the asset from its description
    // alone.
    struct NoResolver : engine::AssetResolver {
        engine::Asset* Resolve(std::string_view, std::string_view) override { return nullptr; }
        std::string_view CurrentFile() const override { return "test.json"; }
    } resolver;
    auto description = nlohmann::json::parse(rwtest::kDefaultUxInputJson);
    // The shared JSON text has no type field, so it is added here to give the description the name
    // under which the factory was looked up.
    description["type"] = "InputActionAsset";
    auto asset = (*factory)(description, resolver);
    ASSERT_TRUE(asset);
    // The factory returns the general asset type, so the cast proves that an input asset was
    // really built.
    auto* input = dynamic_cast<InputActionAsset*>(asset.get());
    ASSERT_NE(input, nullptr);
    EXPECT_NO_THROW(input->FindAction("Back"));

    EXPECT_THROW((*factory)(nlohmann::json::parse(R"js({"maps": 5})js"), resolver),
                 engine::InputAssetError);
    EXPECT_EQ(log().ErrorCount(), 0u);  // the asset loader writes the line
}

}  // namespace
