// The paged tab navigation and its tab buttons, under a window manager's main canvas.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/data/resources.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/tabs/qorv_tab_bar_navigation.h"
#include "shell/tabs/qorv_tab_bar_registration.h"
#include "shell/tabs/qorv_tab_ui.h"
#include "tests/shell/ui/qorv_ui_fixture.h"
#include "tests/support/case_name.h"

namespace uitest {
namespace {

using Qorv::QorvCore::QorvTab;
using Qorv::QorvCore::QorvTabBarNavigation;
using Qorv::QorvCore::QorvTabUI;
using State = QorvTabUI::StateTab;

// Screen and canvas size in pixels. Page j lies at x = 1000 * j on the strip, and the strip shows
// it when its own x is -1000 * j.
constexpr float kW = 1000.0f;
constexpr float kH = 1600.0f;
// Seconds per frame. With a fixed step the smoothing factor is the same in each frame: 10.4 % of
// the remaining distance is covered and 89.6 % is left.
constexpr float kStep = 0.02f;
// t = 10 * 0.02 = 0.2, s = 3 t^2 - 2 t^3.
constexpr float kS = 0.104f;

// Supplies the canvas, page, tab and window data that a navigation needs, and builds navigations
// from a list saying which pages have a window. The window manager is created on first use and
// shared by the navigations of one test.
class TabNavigationTest : public UiManagerTest {
protected:
    void SetUp() override {
        UiManagerTest::SetUp();
        // Tab.json names QorvTabUI as a component type, so the type is registered before that
        // template is loaded.
        Qorv::QorvCore::RegisterTabBarTypes();
        engine::Screen::SetResolution(static_cast<int>(kW), static_cast<int>(kH));
        Write("templates/MainCanvas.json", R"js({"name": "MainCanvas", "components": [
            {"type": "RectTransform"}, {"type": "Canvas"}],
            "children": [{"name": "EventSystem", "components": [{"type": "EventSystem"}]}]})js");
        WriteSettings({});
        for (const char* w : {"P0", "P1", "P2", "P3"})
            WriteWindow(w);
        // The Bool parameter "Enabled" is the one AnimatorOn reads to tell whether a tab is shown
        // as selected.
        Write("assets/TabAnimator.json", R"js({"type": "AnimatorController",
            "parameters": [{"name": "Enabled", "type": "Bool"}], "states": [{"name": "Idle"}]})js");
        Write("assets/TabIconTexture.json",
              R"js({"type": "Texture2D", "width": 4, "height": 4, "color": "#FFFFFFFF"})js");
        Write("assets/TabIcon.json",
              R"js({"type": "Sprite", "texture": "TabIconTexture", "pixelsPerUnit": 100})js");
        Write("templates/Page.json", R"js({"name": "Page", "components": [
            {"type": "RectTransform"}]})js");
        // The numbers in iconsTab and nameTab refer to component ids: 2 is the Image on the Icon
        // child and 3 is the Text on the Title child. Change an id and its reference together.
        Write("templates/Tab.json", R"js({"name": "Tab", "components": [
            {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
            {"type": "Animator", "fields": {"controller": "TabAnimator"}},
            {"type": "QorvTabUI", "fields": {"iconsTab": 2, "nameTab": 3}}],
          "children": [
            {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "id": 2}]},
            {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "id": 3}]}
          ]})js");
    }

    // Starts the manager on the first call and returns the same main canvas afterwards. With
    // no_manager_ set it returns null and starts nothing, so Make then creates a root without a
    // parent.
    engine::RectTransform* Canvas() {
        if (no_manager_) return nullptr;
        if (!manager_) {
            manager_ = StartManager();
            manager_->InitWindows();
        }
        return manager_->mainCanvas();
    }

    // A navigation with one page per entry (true: the page has window P<j>), not yet started.
    QorvTabBarNavigation* Make(const std::vector<bool>& windows, int current = 1,
                               const std::string& name = "Nav") {
        engine::RectTransform* canvas = Canvas();
        engine::Object* root =
            engine::CreateUiObject(name, canvas ? &canvas->transform() : nullptr);
        auto* nav = root->AddComponent<QorvTabBarNavigation>();
        nav->content =
            engine::RectTransform::Of(*engine::CreateUiObject("Content", &root->transform()));
        nav->contentTabBar =
            engine::RectTransform::Of(*engine::CreateUiObject("TabBar", &root->transform()));
        nav->slider =
            engine::RectTransform::Of(*engine::CreateUiObject("Slider", &root->transform()));
        nav->pagePrefab = engine::Resources::LoadTemplate("Page");
        nav->tabPrefab = engine::Resources::LoadTemplate("Tab");
        // The swipe test gives its blocker this same tag; the two strings have to match.
        nav->tagCast = "NoSwipe";
        nav->currentIdPage = current;
        auto* icon = engine::Resources::Load<engine::Sprite>("TabIcon");
        for (size_t j = 0; j < windows.size(); ++j) {
            QorvTab tab;
            tab.iconTab = icon;
            tab.nameTab = "Tab " + std::to_string(j);
            // A false entry leaves the tab's window null, and that is what makes the tab Disabled
            // once the navigation has started.
            if (windows[j]) tab.window = Window("P" + std::to_string(j));
            nav->page.push_back(tab);
        }
        return nav;
    }
    // Starts a navigation made by Make: its first frame holds the start and one physics step.
    QorvTabBarNavigation* Build(const std::vector<bool>& windows, int current = 1,
                                const std::string& name = "Nav") {
        // Make fills in all the fields before the frame runs, because the start builds its pages
        // and tabs from them. When Build returns, the strip has already made one smoothing step
        // towards the start page.
        QorvTabBarNavigation* nav = Make(windows, current, name);
        Frame(kStep);
        return nav;
    }

    static float StripX(QorvTabBarNavigation* nav) { return nav->content->anchoredPosition().x; }
    static QorvTabUI* TabOf(QorvTabBarNavigation* nav, size_t j) { return nav->allTab.at(j).get(); }
    static bool AnimatorOn(QorvTabUI* tab) {
        return tab->gameObject().GetComponent<engine::Animator>()->GetBool("Enabled");
    }
    // After 120 steps about 0.896^120 = 0.000002 of the distance is left. From 2000 px away that
    // is about 0.004 px, inside the 0.01 tolerance the tests use.
    void Settle(int steps = 120) { Frames(steps, kStep); }

    QorvUiManager* manager_ = nullptr;
    // Set this before the first Make or Build of a test, as Canvas() reads it there.
    bool no_manager_ = false;
};

// Uses the default start page 1, which has no window here, so no tab is selected and tab 0 can be
// seen in its plain Enabled state.
TEST_F(TabNavigationTest, StartBuildsOnePagePerTabOneCanvasWideWithItsWindowShown) {
    QorvTabBarNavigation* nav = Build({true, false, true});
    ASSERT_TRUE(nav->isBuilt()) << ::testing::PrintToString(log().Texts(engine::LogLevel::Error));
    EXPECT_EQ(nav->content->sizeDelta(), glm::vec2(kW, kH));
    ASSERT_EQ(nav->content->transform().childCount(), 3u);
    for (size_t j = 0; j < 3; ++j) {
        auto* rect = engine::RectTransform::Of(nav->content->transform().GetChild(j)->gameObject());
        EXPECT_EQ(rect->anchoredPosition(), glm::vec2(kW * j, 0.0f)) << j;
        EXPECT_EQ(rect->sizeDelta(), glm::vec2(kW, kH)) << j;
        // contentsPage holds the strip position that brings a page into view, the negative of the
        // page's own x: page 2 lies at 2000 and is shown at -2000.
        EXPECT_EQ(nav->contentsPage[j], glm::vec2(-kW * j, 0.0f)) << j;
        EXPECT_EQ(nav->pagesSpawn[j].get(), rect);
    }
    // InitWindow() returns the window object already placed under page 0. For P1, which no page of
    // this navigation uses, it returns null.
    engine::Object* p0 = Window("P0")->InitWindow();
    ASSERT_NE(p0, nullptr);
    EXPECT_EQ(p0->transform().parent(), &nav->pagesSpawn[0]->transform());
    EXPECT_TRUE(p0->activeSelf());
    EXPECT_EQ(Window("P1")->InitWindow(), nullptr) << "page 1 has no window";

    ASSERT_EQ(nav->contentTabBar->transform().childCount(), 3u);
    QorvTabUI* tab2 = TabOf(nav, 2);
    EXPECT_EQ(tab2->selectionID, 2);
    EXPECT_EQ(tab2->qorvTabBarNavigation.get(), nav);
    EXPECT_EQ(tab2->nameTab->text(), "Tab 2");
    EXPECT_EQ(tab2->iconsTab->sprite(), engine::Resources::Load<engine::Sprite>("TabIcon"));
    // Tab 0 has a window but has not been selected yet, so it is Enabled, not UnSelected. Its icon
    // is opaque, while a disabled tab's icon has half alpha.
    EXPECT_EQ(TabOf(nav, 0)->CurrentStateTab(), State::Enabled);
    EXPECT_EQ(TabOf(nav, 0)->iconsTab->color().a, 1.0f);
    EXPECT_EQ(TabOf(nav, 1)->CurrentStateTab(), State::Disabled);
    EXPECT_EQ(TabOf(nav, 1)->iconsTab->color().a, 0.5f);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(TabNavigationTest, WithTheDefaultsThePageOneTabIsSelectedAndTheStripSmoothsThere) {
    QorvTabBarNavigation* nav = Build({true, true, true});
    EXPECT_EQ(nav->SelectedPageId(), 1);
    EXPECT_EQ(QorvTabUI::SelectedTab(), TabOf(nav, 1));
    EXPECT_EQ(TabOf(nav, 1)->CurrentStateTab(), State::Selected);
    EXPECT_TRUE(AnimatorOn(TabOf(nav, 1)));
    EXPECT_EQ(TabOf(nav, 0)->CurrentStateTab(), State::Enabled);
    // The strip starts at 0 and aims at -1000, so the step inside Build brings it to -104. The
    // next one adds 0.104 * -896 = -93.184, giving -197.184.
    EXPECT_NEAR(StripX(nav), -kW * kS, 1e-3f) << "one step of s = 0.104";
    Frame(kStep);
    EXPECT_NEAR(StripX(nav), -kW * kS + (-kW + kW * kS) * kS, 1e-3f);
    Settle();
    EXPECT_NEAR(StripX(nav), -kW, 0.01f);

    // The marker follows the selected tab's local x with the same smoothing.
    TabOf(nav, 2)->transform().SetLocalPosition({300.0f, 0.0f, 0.0f});
    TabOf(nav, 2)->Click();
    // Read after the click and before the step, so the expected x is 300 * 0.104 = 31.2 plus 89.6
    // % of this value.
    const float before = nav->slider->anchoredPosition().x;
    Frame(kStep);
    EXPECT_NEAR(nav->slider->anchoredPosition().x, 300.0f * kS + before * (1 - kS), 1e-3f);
    EXPECT_EQ(nav->slider->anchoredPosition().y, 0.0f);
}

// The page id and the selected tab are separate: the id stays 1 and steers the strip to -1000,
// although tab 1 is disabled and SelectedTab() is null.
TEST_F(TabNavigationTest, ADisabledStartPageSelectsNoTabButTheStripStillSlidesThere) {
    QorvTabBarNavigation* nav = Build({true, false, true});
    EXPECT_EQ(nav->SelectedPageId(), 1);
    EXPECT_EQ(QorvTabUI::SelectedTab(), nullptr);
    Settle();
    EXPECT_NEAR(StripX(nav), -kW, 0.01f);
}

TEST_F(TabNavigationTest, ClicksSelectEnabledTabsAndIgnoreDisabledOnes) {
    QorvTabBarNavigation* nav = Build({true, false, true});
    TabOf(nav, 2)->Click();
    EXPECT_EQ(nav->SelectedPageId(), 2);
    EXPECT_EQ(TabOf(nav, 2)->CurrentStateTab(), State::Selected);
    // A click on a disabled tab changes neither the page nor the tab's state, so page 2 stays
    // selected.
    TabOf(nav, 1)->Click();
    EXPECT_EQ(nav->SelectedPageId(), 2);
    EXPECT_EQ(TabOf(nav, 1)->CurrentStateTab(), State::Disabled);
    TabOf(nav, 0)->Click();
    // A tab that loses the selection becomes UnSelected and does not go back to Enabled. Its
    // animator flag is cleared while the newly selected tab's flag is set.
    EXPECT_EQ(TabOf(nav, 2)->CurrentStateTab(), State::UnSelected);
    EXPECT_FALSE(AnimatorOn(TabOf(nav, 2)));
    EXPECT_TRUE(AnimatorOn(TabOf(nav, 0)));
    Settle();
    EXPECT_NEAR(StripX(nav), 0.0f, 0.01f);
}

// A strip position at which a swipe ends, and the page expected to be selected from there.
struct NearestCase {
    float stripX;
    int page;
};

class TabNearestPageTest : public TabNavigationTest,
                           public ::testing::WithParamInterface<NearestCase> {};

TEST_P(TabNearestPageTest, ASwipeEndingBetweenPagesSettlesOnTheNearestPageWithAWindow) {
    QorvTabBarNavigation* nav = Build({true, true, false, true}, 0);
    const NearestCase& c = GetParam();
    // The swipe is imitated without a pointer: the strip and contentVector get the same position,
    // and isScroll is raised for one frame, in which the page is chosen. Lowering it afterwards
    // lets the strip slide to that page.
    nav->content->SetAnchoredPosition({c.stripX, 0.0f});
    nav->contentVector = {c.stripX, 0.0f};
    nav->isScroll = true;
    Frame(kStep);
    nav->isScroll = false;
    EXPECT_EQ(nav->SelectedPageId(), c.page);
    EXPECT_EQ(QorvTabUI::SelectedTab(), TabOf(nav, static_cast<size_t>(c.page)));
    Settle();
    EXPECT_NEAR(StripX(nav), -kW * static_cast<float>(c.page), 0.01f);
}

// Page 2 has no window and is passed over. At -1900 page 1 is 900 away and page 3 is 1100 away, so
// page 1 wins; at -2100 the distances swap and page 3 wins. At -500 pages 0 and 1 are equally near
// and the lower one is kept. -3500 lies beyond the last page and gives page 3.
INSTANTIATE_TEST_SUITE_P(Positions, TabNearestPageTest,
                         ::testing::Values(NearestCase{-400, 0}, NearestCase{-500, 0},
                                           NearestCase{-600, 1}, NearestCase{-1900, 1},
                                           NearestCase{-2100, 3}, NearestCase{-3500, 3}),
                         [](const auto& info) {
                             return rwtest::CaseName("strip x", info.param.stripX);
                         });

// The name becomes the suffix of the generated test; overBlocker puts the whole pointer path on
// the tagged object.
struct SwipeCase {
    const char* name;
    bool overBlocker;
};

class TabSwipeTest : public TabNavigationTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(TabSwipeTest, APointerSwipeDragsTheStripUnlessItStartsOverATaggedObject) {
    QorvTabBarNavigation* nav = Build({true, true, true}, 0);
    nav->sensScroll = 100.0f;
    engine::Object* blocker = engine::CreateUiObject("Blocker", &Canvas()->transform());
    blocker->SetTag("NoSwipe");
    blocker->AddComponent<engine::Image>();
    auto* rect = engine::RectTransform::Of(*blocker);
    rect->SetAnchoredPosition({0.0f, 600.0f});  // covers y 550..650 across the screen
    rect->SetSizeDelta({kW, 100.0f});
    // Pointer y counts from the bottom of the screen and the blocker's y from the canvas centre,
    // so its 600 becomes 600 + 800 = 1400. The free path at 200 corresponds to -600 on the canvas,
    // far from the blocker.
    const float y = GetParam().overBlocker ? 600.0f + kH / 2 : 200.0f;

    engine::Input::InjectMouseMove({900.0f, y});
    engine::Input::InjectMouseDown();
    // The press gets a frame of its own before any movement, so the swipe starts at x = 900 on the
    // chosen height.
    Frame(kStep);
    // Eight moves of 100 px to the left, one per frame, take the pointer from 900 to 100.
    for (int i = 1; i <= 8; ++i) {
        engine::Input::InjectMouseMove({900.0f - 100.0f * i, y});
        Frame(kStep);
    }
    engine::Input::InjectMouseUp();
    Frame(kStep);
    EXPECT_FALSE(nav->isScroll);
    if (GetParam().overBlocker) {
        EXPECT_EQ(StripX(nav), 0.0f);
        EXPECT_EQ(nav->SelectedPageId(), 0);
    } else {
        // Beyond -600 the strip is nearer to page 1 than to page 0, so page 1 is selected after
        // the release and the strip settles at -1000.
        EXPECT_LT(StripX(nav), -600.0f);
        EXPECT_EQ(nav->SelectedPageId(), 1);
        Settle();
        EXPECT_NEAR(StripX(nav), -kW, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Pointer, TabSwipeTest,
                         ::testing::Values(SwipeCase{"Free", false}, SwipeCase{"Blocked", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TabNavigationTest, StartPagesOutsideThePagesAreReportedAndClamped) {
    for (auto [current, expected] : {std::pair{5, 2}, std::pair{-1, 0}}) {
        // Read again in each round because both rounds share one log. Only the errors from Build
        // are counted; the later SetActiveWindow(7) is checked just for its clamping to page 2.
        const size_t errors = log().ErrorCount();
        QorvTabBarNavigation* nav =
            Build({true, true, true}, current, "Nav" + std::to_string(current));
        EXPECT_EQ(nav->SelectedPageId(), expected) << current;
        EXPECT_EQ(log().ErrorCount(), errors + 1) << current;
        nav->SetActiveWindow(7);
        EXPECT_EQ(nav->SelectedPageId(), 2);
    }
}

// An empty page list still counts as built and logs no error, unlike a missing canvas. Selecting
// page 0 then has to cope with there being no tab or page at that index.
TEST_F(TabNavigationTest, ANavigationWithoutPagesBuildsNothingAndIgnoresSelection) {
    QorvTabBarNavigation* nav = Build({});
    EXPECT_TRUE(nav->isBuilt());
    nav->SetActiveWindow(0);
    Settle(5);
    EXPECT_EQ(nav->content->transform().childCount(), 0u);
    EXPECT_EQ(StripX(nav), 0.0f);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(TabNavigationTest, WithoutAWindowManagerCanvasTheNavigationReportsAndStaysIdle) {
    // Has to come before Build, which would otherwise start a manager through Canvas().
    no_manager_ = true;
    QorvTabBarNavigation* nav = Build({true, true});
    EXPECT_FALSE(nav->isBuilt());
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "the window manager's main canvas"));
    nav->SetActiveWindow(0);
    // Raising isScroll as well checks that neither a selection nor the scrolling path touches
    // pages that were not created. The strip stays at 0 and P0 is not built.
    nav->isScroll = true;
    Settle(5);
    EXPECT_EQ(nav->content->transform().childCount(), 0u);
    EXPECT_EQ(StripX(nav), 0.0f);
    EXPECT_EQ(Window("P0")->InitWindow(), nullptr);
}

// The selected tab is shared by all navigations, so there is at most one at a time. Starting B on
// page 1 takes the selection from A's tab 0, and a click in A takes it back.
TEST_F(TabNavigationTest, SelectingInOneNavigationUnselectsTheOther) {
    QorvTabBarNavigation* a = Build({true, true}, 0, "A");
    QorvTabBarNavigation* b = Build({true, true}, 1, "B");
    EXPECT_EQ(QorvTabUI::SelectedTab(), TabOf(b, 1));
    EXPECT_EQ(TabOf(a, 0)->CurrentStateTab(), State::UnSelected);
    TabOf(a, 1)->Click();
    EXPECT_EQ(TabOf(b, 1)->CurrentStateTab(), State::UnSelected);
    EXPECT_EQ(QorvTabUI::SelectedTab(), TabOf(a, 1));

    // A selected tab destroyed with its navigation counts as none.
    engine::World::Current().Destroy(&a->gameObject());
    // The frame lets the destruction finish before the selection is read.
    Frame(kStep);
    EXPECT_EQ(QorvTabUI::SelectedTab(), nullptr);
    // There is no earlier tab left to unselect here, so selecting must work from an empty
    // selection too.
    TabOf(b, 0)->Click();
    EXPECT_EQ(QorvTabUI::SelectedTab(), TabOf(b, 0));
}

TEST_F(TabNavigationTest, AStateOutsideTheEnumerationThrows) {
    QorvTabBarNavigation* nav = Build({true});
    // The cast yields a value that none of the named states has, and the setter is expected to
    // reject it with std::out_of_range.
    EXPECT_THROW(TabOf(nav, 0)->SetCurrentStateTab(static_cast<State>(4)), std::out_of_range);
}

}  // namespace
}  // namespace uitest
