// The default UX input wrapper over the shipped action asset.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/shell/default_ux/qorv_default_ux_fixture.h"

using ::testing::ElementsAre;

namespace uxtest {
namespace {

// Stores each callback as "name:phase", for example "first:Started", so a test can check both
// which instance was called and in what order.
class Recorder : public QorvDefaultUxInput::IInputActions {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void OnBack(engine::InputAction::CallbackContext& context) override {
        seen.push_back(name_ + ":" + std::string(engine::ToString(context.phase())));
    }
    std::vector<std::string> seen;

private:
    std::string name_;
};

using DefaultUxInputTest = DefaultUxTest;

TEST_F(DefaultUxInputTest, TheShippedAssetHasTheBackActionOnEscapeForBothSchemes) {
    // Booting with no modules leaves the wrapper built below as the one under test, with no module
    // adding its own.
    world().Boot({});
    QorvDefaultUxInput input;
    ASSERT_NE(input.asset(), nullptr) << Errors();
    EXPECT_TRUE(log().Texts(engine::LogLevel::Warning).empty());
    engine::InputAction* back = input.Input().Back();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->fullName(), "Input/Back");
    EXPECT_EQ(back->type(), engine::InputActionType::Button);
    EXPECT_EQ(back->interactions(), "Press");
    EXPECT_FALSE(back->initialStateCheck());
    EXPECT_EQ(input.Input().Get(), &input.asset()->FindActionMap("Input"));
    // Each binding becomes one "path|groups|action" string, so a single comparison covers the
    // content and the order. Escape appears twice because each scheme has its own binding for the
    // same key.
    std::vector<std::string> bindings;
    for (const engine::InputBinding* b : input.bindings())
        bindings.push_back(b->path + "|" + b->groups + "|" + b->action);
    EXPECT_THAT(bindings,
                ElementsAre("<Keyboard>/escape|Keyboard|Back", "<Keyboard>/escape|Touch|Back"));
    ASSERT_NE(input.KeyboardScheme(), nullptr);
    ASSERT_NE(input.TouchScheme(), nullptr);
    EXPECT_EQ(input.KeyboardScheme()->bindingGroup, "Keyboard");
    // at(0) throws if the scheme lists no device, so an empty list fails the test instead of
    // reading past the end.
    EXPECT_EQ(input.TouchScheme()->devices.at(0).devicePath, "<Touchscreen>");
    EXPECT_TRUE(input.Contains(*back));
    EXPECT_THAT(input.actions(), ElementsAre(back));
    EXPECT_EQ(input.FindAction("Input/Back"), back);
    // A missing action gives null by default; the second argument turns the same miss into an
    // exception.
    EXPECT_EQ(input.FindAction("Nope"), nullptr);
    EXPECT_THROW(input.FindAction("Nope", true), std::out_of_range);
    // Only the group is set, so the path and action play no part in the match. The Touch binding
    // is second in the list above, hence index 1, and its action comes back through the second
    // parameter.
    engine::InputBinding mask;
    mask.groups = "Touch";
    engine::InputAction* found = nullptr;
    EXPECT_EQ(input.FindBinding(mask, found), 1);
    EXPECT_EQ(found, back);
}

// One tap handled in one frame yields three phases: Started, Performed and Canceled. Three taps
// are sent, to the first recorder, the second and nobody, so a callback left on an old instance
// would show up as extra entries in its list.
TEST_F(DefaultUxInputTest, SetCallbacksMovesAllThreeCallbacksToTheNewInstance) {
    world().Boot({});
    QorvDefaultUxInput input;
    input.Enable();
    EXPECT_TRUE(input.Input().enabled());
    Recorder first("first"), second("second");
    input.Input().SetCallbacks(&first);
    engine::Input::InjectKeyTap(engine::KeyCode::Escape);
    Frame();
    input.Input().SetCallbacks(&second);
    engine::Input::InjectKeyTap(engine::KeyCode::Escape);
    Frame();
    // Null only detaches. The third tap must add nothing to either list, though the action is
    // still enabled.
    input.Input().SetCallbacks(nullptr);
    engine::Input::InjectKeyTap(engine::KeyCode::Escape);
    Frame();
    EXPECT_THAT(first.seen, ElementsAre("first:Started", "first:Performed", "first:Canceled"));
    EXPECT_THAT(second.seen, ElementsAre("second:Started", "second:Performed", "second:Canceled"));

    input.Disable();
    EXPECT_FALSE(input.Input().enabled());
}

// After Dispose the wrapper object is still there to be called, so its accessors have to give null
// and Enable has to do nothing, without touching the destroyed asset.
TEST_F(DefaultUxInputTest, DisposeDestroysTheAssetAndLeavesAnInertWrapper) {
    world().Boot({});
    QorvDefaultUxInput input;
    Recorder recorder("r");
    input.Input().SetCallbacks(&recorder);
    input.Dispose();
    EXPECT_EQ(input.asset(), nullptr);
    EXPECT_EQ(input.Input().Back(), nullptr);
    EXPECT_EQ(input.KeyboardScheme(), nullptr);
    input.Enable();
    // If Dispose had left the action or its callbacks alive, this tap would reach the recorder.
    engine::Input::InjectKeyTap(engine::KeyCode::Escape);
    Frame();
    EXPECT_TRUE(recorder.seen.empty());
    QorvDefaultUxInput again;  // loads the asset anew
    EXPECT_NE(again.Input().Back(), nullptr);
}

TEST_F(DefaultUxInputTest, AnAssetWithoutTheBackActionIsReportedOnce) {
    // Replaces the copied asset with one that parses and has the right map but lacks the action,
    // so the failure comes from the lookup and not from reading the file.
    Write("assets/QorvDefaultUxInput.json", R"js({"type": "InputActionAsset", "maps": [
        {"name": "Input", "actions": [{"name": "Forward", "type": "Button"}]}]})js");
    world().Boot({});
    QorvDefaultUxInput input;
    EXPECT_EQ(input.asset(), nullptr);
    EXPECT_EQ(input.Input().Back(), nullptr);
    EXPECT_FALSE(input.Input().enabled());
    // The count is taken after the asset, Back and enabled queries, so it also shows that asking a
    // failed wrapper adds no further errors.
    EXPECT_EQ(log().ErrorCount(), 1u) << Errors();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "QorvDefaultUx: the input asset"));
    // Without an asset these calls must do nothing, and the action list must come back empty.
    input.Enable();
    input.Input().SetCallbacks(nullptr);
    EXPECT_TRUE(input.actions().empty());
}

}  // namespace
}  // namespace uxtest
