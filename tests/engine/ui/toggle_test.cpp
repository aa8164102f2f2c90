/*
 * Checks when a Toggle reports a change and how a ToggleGroup keeps its members in step. Listeners
 * on the toggles write to one shared event list, so the tests can compare the order of events
 * across toggles as well as their number. Membership follows activity: a toggle counts in its
 * group only while its object is active, and the group repairs an all-off state in the start phase
 * of a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test_support.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using engine::Toggle;
using engine::ToggleGroup;

class ToggleTest : public rwtest::UiTest {
protected:
    // Sets the starting state silently and before the listener is added, so the event list holds
    // only what the test itself causes.
    Toggle* MakeToggle(const std::string& name, bool on, engine::Object* parent = nullptr) {
        auto* o = engine::CreateUiObject(name, parent ? &parent->transform() : nullptr);
        auto* t = o->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(on);
        t->onValueChanged.AddListener(
            [this, name](const bool& v) { events.push_back(name + (v ? "=on" : "=off")); });
        return t;
    }
    std::vector<std::string> events;
};

TEST_F(ToggleTest, ValueChangedOnlyOnAChange) {
    auto* t = MakeToggle("Sound", true);
    t->SetIsOn(true);
    EXPECT_THAT(events, IsEmpty());
    t->SetIsOn(false);
    t->SetIsOn(false);
    t->SetIsOn(true);
    EXPECT_THAT(events, ElementsAre("Sound=off", "Sound=on"));
    // The silent setter changes the value but adds no event, so the click that follows flips the
    // toggle from off to on and logs a second "Sound=on".
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(t->Click());
    EXPECT_THAT(events, ElementsAre("Sound=off", "Sound=on", "Sound=on"));
    t->SetInteractable(false);
    EXPECT_FALSE(t->Click());
    EXPECT_TRUE(t->isOn());
}

TEST_F(ToggleTest, GroupKeepsOneOnAndSwitchesTheOthersOffFirst) {
    auto* group = engine::CreateUiObject("Tabs")->AddComponent<ToggleGroup>();
    auto* a = MakeToggle("A", true);
    auto* b = MakeToggle("B", false);
    auto* c = MakeToggle("C", false);
    for (auto* t : {a, b, c})
        t->SetGroup(group);
    // The old toggle is switched off before the new one reports, so a listener on B never sees two
    // toggles on.
    b->SetIsOn(true);
    EXPECT_THAT(events, ElementsAre("A=off", "B=on"));
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(group->GetFirstActiveToggle(), b);
    events.clear();
    b->SetIsOn(false);  // the only one on, and switch-off is not allowed
    EXPECT_TRUE(b->isOn());
    EXPECT_THAT(events, IsEmpty());

    group->SetAllowSwitchOff(true);
    b->SetIsOn(false);
    EXPECT_THAT(events, ElementsAre("B=off"));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, InactiveTogglesObeyNoGroupAndJoinWhenShown) {
    auto* group = engine::CreateUiObject("Tabs")->AddComponent<ToggleGroup>();
    auto* window = engine::CreateUiObject("Window");
    auto* a = MakeToggle("A", true);
    a->SetGroup(group);
    // The window is hidden before the toggle is made, so Hidden starts out inactive and does not
    // enter the group's list when SetGroup runs.
    window->SetActive(false);
    auto* hidden = MakeToggle("Hidden", false, window);
    hidden->SetGroup(group);
    hidden->SetIsOn(true);  // while hidden: no group rule
    EXPECT_TRUE(a->isOn());
    EXPECT_THAT(events, ElementsAre("Hidden=on"));
    EXPECT_EQ(group->toggles().size(), 1u);
    window->SetActive(true);  // joining while on switches the others off
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(group->toggles().size(), 2u);
    window->SetActive(false);
    EXPECT_EQ(group->toggles().size(), 1u);
}

TEST_F(ToggleTest, GroupStartFixesAnInvalidState) {
    auto* group = engine::CreateUiObject("Tabs")->AddComponent<ToggleGroup>();
    auto* a = MakeToggle("A", false);
    auto* b = MakeToggle("B", false);
    a->SetGroup(group);
    b->SetGroup(group);
    // With every member off and switch-off not allowed, the group turns on the first toggle. The
    // second group below allows switch-off, so there the same frame changes nothing.
    Frame();  // start phase
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());

    auto* loose = engine::CreateUiObject("Loose")->AddComponent<ToggleGroup>();
    loose->SetAllowSwitchOff(true);
    auto* c = MakeToggle("C", false);
    c->SetGroup(loose);
    Frame();
    EXPECT_FALSE(c->isOn());
}

}  // namespace
