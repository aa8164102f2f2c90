/*
 * Covers three small UI switches: a toggle that swaps sprites, a switch between two objects, and a
 * canvas group that is shown or hidden. The fixture boots a world with one empty scene, and the
 * tests build their objects directly in code rather than from templates. Much of the checking is
 * about order and repetition: what a listener sees while an event is raised, and what a call does
 * when the state is already the requested one.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/events/bindable_ops.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "shell/user_settings/qorv_on_off_ui.h"
#include "shell/user_settings/qorv_show_hide_canvas_group.h"
#include "shell/user_settings/qorv_ui_toggle.h"
#include "shell/user_settings/qorv_user_settings_registration.h"
#include "tests/support/engine_fixture.h"

namespace {

using Qorv::QorvCore::QorvUiToggle;
using Qorv::QorvCore::Scripts::QorvUi::QorvOnOffUi;
using Qorv::QorvCore::Scripts::QorvUi::QorvShowHideCanvasGroup;

class UiSwitchesTest : public rwtest::EngineTest {
protected:
    // The component types are registered before the world boots, and the scene builder just
    // reports success, leaving the scene empty for the test to fill.
    void SetUp() override {
        Qorv::QorvCore::RegisterUserSettingsTypes();
        world().SetBuildList({"Main"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
        world().Boot({});
    }
    // The sprite receives a raw texture pointer, so the texture is kept in textures_ for as long
    // as the test runs. The name is what the checks compare.
    engine::Sprite* NewSprite(const std::string& name) {
        textures_.push_back(std::make_unique<engine::Texture2D>(2, 2));
        engine::Sprite* sprite =
            engine::Sprite::New(textures_.back().get(), engine::Rect{0.0f, 0.0f, 2.0f, 2.0f});
        sprite->SetName(name);
        return sprite;
    }
    // The Image is given no sprite of its own, so it stays blank until the toggle first applies a
    // state.
    QorvUiToggle* NewToggle() {
        engine::Object* object = engine::Object::Create("Toggle");
        auto* image = object->AddComponent<engine::Image>();
        auto* toggle = object->AddComponent<QorvUiToggle>();
        toggle->imageController = engine::Ref<engine::Image>(image);
        toggle->onToggle = engine::Ref<engine::Sprite>(NewSprite("On"));
        toggle->offToggle = engine::Ref<engine::Sprite>(NewSprite("Off"));
        return toggle;
    }
    // Gives an empty string when the image has no sprite. The image reference itself must be set.
    static std::string SpriteName(const QorvUiToggle& toggle) {
        engine::Sprite* sprite = toggle.imageController->sprite();
        return sprite ? sprite->name() : "";
    }

    std::vector<std::unique_ptr<engine::Texture2D>> textures_;
};

TEST_F(UiSwitchesTest, ToggleRaisesBeforeItStoresAndShowsTheState) {
    QorvUiToggle* toggle = NewToggle();
    struct Seen {
        bool value;
        bool stored;
        std::string sprite;
    };
    std::vector<Seen> seen;
    // Records the new value next to the state and sprite still held at that moment, which is how
    // the test proves that the event comes first and the store and the image follow.
    toggle->handleState.AddListener([&](const bool& value) {
        seen.push_back({value, toggle->StateToggle(), SpriteName(*toggle)});
    });
    toggle->SetStateToggle(true);
    EXPECT_EQ(SpriteName(*toggle), "On");
    // Click inverts the stored state, here from true to false.
    toggle->Click();
    EXPECT_FALSE(toggle->StateToggle());
    EXPECT_EQ(SpriteName(*toggle), "Off");
    toggle->SetStateToggle(false);  // the same value still raises

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].value);
    // During the first raise the value is already true while the toggle still stores false and the
    // image is blank. In the second raise the pair is reversed: false arrives while true and "On"
    // are still in place.
    EXPECT_FALSE(seen[0].stored);
    EXPECT_EQ(seen[0].sprite, "");
    EXPECT_FALSE(seen[1].value);
    EXPECT_TRUE(seen[1].stored);
    EXPECT_EQ(seen[1].sprite, "On");
    EXPECT_FALSE(seen[2].value);
}

TEST_F(UiSwitchesTest, ToggleThatLostItsImageStillSwitches) {
    QorvUiToggle* toggle = NewToggle();
    toggle->imageController = {};
    toggle->Click();
    EXPECT_TRUE(toggle->StateToggle());
}

TEST_F(UiSwitchesTest, ToggleClickIsBindableByName) {
    QorvUiToggle* toggle = NewToggle();
    auto click = engine::BindableOps::Find(*toggle, "Click");
    ASSERT_TRUE(click);
    // The click takes no data, so an empty argument is enough for the bound call.
    click->call(*toggle, engine::EventArg{});
    EXPECT_TRUE(toggle->StateToggle());
}

TEST_F(UiSwitchesTest, OnOffShowsExactlyOneObject) {
    engine::Object* on = engine::Object::Create("On");
    engine::Object* off = engine::Object::Create("Off");
    auto* switcher = engine::Object::Create("Switch")->AddComponent<QorvOnOffUi>();
    switcher->on = engine::Ref<engine::Object>(on);
    switcher->off = engine::Ref<engine::Object>(off);
    // The sequence covers a change in both directions and a repeated value, which must leave the
    // two objects as they are.
    for (bool is_on : {false, true, true, false}) {
        switcher->OnOff(is_on);
        EXPECT_EQ(on->activeSelf(), is_on);
        EXPECT_EQ(off->activeSelf(), !is_on);
    }
    switcher->off = {};
    switcher->OnOff(false);  // a missing object is skipped
    EXPECT_FALSE(on->activeSelf());
}

TEST_F(UiSwitchesTest, CanvasGroupStartsHiddenAndLogsAwake) {
    engine::Object* object = engine::Object::Create("Panel");
    auto* group = object->AddComponent<engine::CanvasGroup>();
    // The group is added first because the switch hides it as soon as it is added, with no frame
    // in between.
    auto* switcher = object->AddComponent<QorvShowHideCanvasGroup>();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "Awake UI canvas"));
    EXPECT_FALSE(switcher->shown());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(group->blocksRaycasts());
}

TEST_F(UiSwitchesTest, ShowAndHideReturnTheirSpeedOnlyWhenTheStateChanges) {
    struct Case {
        bool shown_before;
        bool show;  // else hide
        bool force;
        int result;
        bool shown_after;
    };
    // An unforced call returns its speed if the state changes and 0 if it does not; a forced call
    // returns 0 in both cases. The 250 for showing is the default, while 300 is the hide speed set
    // below.
    const Case cases[] = {
        {false, true, false, 250, true},  {true, true, false, 0, true},
        {false, true, true, 0, true},     {true, true, true, 0, true},
        {true, false, false, 300, false}, {false, false, false, 0, false},
        {true, false, true, 0, false},    {false, false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "shown " << c.shown_before << " show " << c.show << " force " << c.force);
        engine::Object* object = engine::Object::Create("Panel");
        auto* group = object->AddComponent<engine::CanvasGroup>();
        auto* switcher = object->AddComponent<QorvShowHideCanvasGroup>();
        switcher->hideSpeed = 300;
        // Forced, so the switch starts the case as shown whatever its current state.
        if (c.shown_before) switcher->Show(true);
        // A look changed behind the switch's back shows whether a call applies it again.
        group->SetAlpha(0.5f);
        const int result = c.show ? switcher->Show(c.force) : switcher->Hide(c.force);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(switcher->shown(), c.shown_after);
        // For example, Show(false) on a shown panel is neither forced nor a change, so alpha must
        // keep the 0.5 set above. Show(true) on the same panel must bring it back to 1.
        const bool applied = c.force || c.shown_before != c.show;
        EXPECT_FLOAT_EQ(group->alpha(), applied ? (c.show ? 1.0f : 0.0f) : 0.5f);
        if (applied) {
            EXPECT_EQ(group->interactable(), c.show);
            EXPECT_EQ(group->blocksRaycasts(), c.show);
        }
    }
}

TEST_F(UiSwitchesTest, CanvasSwitchWithoutGroupReportsOnceAndKeepsItsState) {
    auto* switcher = engine::Object::Create("Panel")->AddComponent<QorvShowHideCanvasGroup>();
    EXPECT_EQ(log().ErrorCount(), 0u) << "the group may still be added";
    EXPECT_EQ(switcher->Show(false), 250);
    // Returning the speed again proves that the preceding Show changed the state even without a
    // group. The two calls together log one error.
    EXPECT_EQ(switcher->Hide(false), 250);
    EXPECT_EQ(log().ErrorCount(), 1u);
    auto* group = switcher->gameObject().AddComponent<engine::CanvasGroup>();
    switcher->Show(false);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "a group added later is used";
}

}  // namespace
