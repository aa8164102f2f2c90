// The simple tab bar record: exactly one tab open.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/component_types.h"
#include "engine/data/resources.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "shell/tabs/qorv_tab_bar.h"
#include "tests/shell/ui/qorv_ui_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"

namespace {

using Qorv::QorvCore::QorvTabBar;

// `open` lists the expected state by tab position. The test reads it with the tab's own index, so
// each case needs one entry for each of the three tabs that SetUp adds.
struct OpenCase {
    int id;
    std::vector<bool> open;
};

class TabBarTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        // Both sprites are cut from one texture with different rects. The tests tell them apart by
        // pointer, so the sizes carry no meaning.
        texture_ = engine::Texture2D::New(4, 4);
        on_ = engine::Sprite::New(texture_, engine::Rect(0, 0, 4, 4));
        off_ = engine::Sprite::New(texture_, engine::Rect(0, 0, 2, 2));
        bar_.enabledTab = on_;
        bar_.disableTab = off_;
        // A tab's position in `tabs` is the id OpenTab takes: tab 1 pairs the Image on "Button1"
        // with the object "Page1".
        for (int i = 0; i < 3; ++i) {
            QorvTabBar::Tab tab;
            tab.button =
                engine::CreateUiObject("Button" + std::to_string(i))->AddComponent<engine::Image>();
            tab.activationObject = engine::CreateUiObject("Page" + std::to_string(i));
            bar_.tabs.push_back(tab);
        }
    }

    engine::Texture2D* texture_ = nullptr;
    engine::Sprite* on_ = nullptr;
    engine::Sprite* off_ = nullptr;
    QorvTabBar bar_;
};

class TabBarOpenTest : public TabBarTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(TabBarOpenTest, OpenTabSwitchesOnExactlyTheNamedTab) {
    const OpenCase& c = GetParam();
    bar_.OpenTab(c.id);
    // Walking over all the tabs, not just the named one, shows that the others are switched off
    // too: with id 2, pages 0 and 1 must be inactive and their buttons must carry off_.
    for (size_t i = 0; i < bar_.tabs.size(); ++i) {
        EXPECT_EQ(bar_.tabs[i].activationObject->gameObject().activeSelf(), c.open[i]) << i;
        EXPECT_EQ(bar_.tabs[i].button->sprite(), c.open[i] ? on_ : off_) << i;
    }
}

// Ids 3 and -1 lie just past either end of the three tabs. They match no tab, so the bar ends up
// with no page active and the off sprite on all the buttons.
INSTANTIATE_TEST_SUITE_P(Ids, TabBarOpenTest,
                         ::testing::Values(OpenCase{0, {true, false, false}},
                                           OpenCase{2, {false, false, true}},
                                           OpenCase{3, {false, false, false}},
                                           OpenCase{-1, {false, false, false}}),
                         [](const auto& info) { return rwtest::CaseName("tab", info.param.id); });

TEST_F(TabBarTest, ATabMissingItsImageOrObjectSkipsWhatItLacks) {
    // Tab 0 keeps only its page and tab 1 only its image. The half that is left must still be
    // switched, and tab 2 shows that the incomplete tabs before it do not end the pass.
    bar_.tabs[0].button = nullptr;
    bar_.tabs[1].activationObject = nullptr;
    bar_.OpenTab(1);
    EXPECT_FALSE(bar_.tabs[0].activationObject->gameObject().activeSelf());
    EXPECT_EQ(bar_.tabs[1].button->sprite(), on_);
    EXPECT_EQ(bar_.tabs[2].button->sprite(), off_);
}

// A designer component holding a tab bar, as the widget kit's screens do.
class TabBarHolder : public engine::Component {
    // The template below names the component by this string, so the two must match.
    RW_COMPONENT("Tests.TabBarHolder")
    QorvTabBar bar;
    RW_FIELDS(TabBarHolder, bar)
};

using TabBarDataTest = uitest::UiManagerTest;

TEST_F(TabBarDataTest, ATabBarReadFromATemplatePointsIntoItsCopy) {
    // Registered before the template is loaded, because the template refers to the type by name.
    engine::ComponentTypes::Register<TabBarHolder>();
    Write("assets/OnTexture.json", R"js({"type": "Texture2D", "width": 2, "height": 2})js");
    Write("assets/On.json", R"js({"type": "Sprite", "texture": "OnTexture"})js");
    Write("assets/Off.json", R"js({"type": "Sprite", "texture": "OnTexture"})js");
    // Ids 11 and 12 sit on Image components and 21 and 22 on whole objects, matching what `button`
    // and `activationObject` each point at.
    Write("templates/Bar.json", R"js({"name": "Bar", "components": [{"type": "Tests.TabBarHolder",
        "fields": {"bar": {"enabledTab": "On", "disableTab": "Off", "tabs": [
          {"button": 11, "activationObject": 21}, {"button": 12, "activationObject": 22}]}}}],
      "children": [
        {"name": "B1", "components": [{"type": "RectTransform"}, {"type": "Image", "id": 11}]},
        {"name": "B2", "components": [{"type": "RectTransform"}, {"type": "Image", "id": 12}]},
        {"name": "P1", "id": 21}, {"name": "P2", "id": 22}]})js");
    engine::Object* copy = engine::Instantiate(*engine::Resources::LoadTemplate("Bar"));
    EXPECT_EQ(log().ErrorCount(), 0u)
        << ::testing::PrintToString(log().Texts(engine::LogLevel::Error));
    // Taken by reference, so OpenTab works on the component's own bar and not on a duplicate.
    QorvTabBar& bar = copy->GetComponent<TabBarHolder>()->bar;
    ASSERT_EQ(bar.tabs.size(), 2u);
    bar.OpenTab(1);
    // Addresses are compared because a pointer left on the template's P2 would have the same name
    // but belong to another object.
    EXPECT_EQ(&bar.tabs[1].activationObject->gameObject(),
              &copy->transform().Find("P2")->gameObject());
    EXPECT_TRUE(copy->transform().Find("P2")->gameObject().activeSelf());
    EXPECT_FALSE(copy->transform().Find("P1")->gameObject().activeSelf());
    EXPECT_EQ(copy->transform().Find("B2")->gameObject().GetComponent<engine::Image>()->sprite(),
              engine::Resources::Load<engine::Sprite>("On"));
}

}  // namespace
