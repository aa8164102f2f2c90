/*
 * Checks which UI object lies under a point and who receives the press or click there. The base
 * fixture makes one event system and one root canvas, and the later fixtures add a panel with an
 * image in it or a button with a label. Raycast tests put images at known pixel rectangles and
 * compare the hit names, topmost first, with no frame in between. Pointer tests inject input and
 * then run a frame, because the event system acts on input during the frame. Several tests rest on
 * creation order, so the order in which they make objects is part of what they check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test_support.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using engine::EventSystem;
using engine::Image;
using engine::Input;

class EventSystemTest : public rwtest::UiTest {
protected:
    void SetUp() override {
        // The base set-up installs input, boots the scene and sets the screen size, so it has to
        // run before any UI object is made.
        UiTest::SetUp();
        // Made before any event system a test adds, so this one is first in creation order and
        // stays current while it is enabled.
        events = engine::CreateUiObject("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas("Canvas");
    }
    // Keeps the order of RaycastAll, so the first name is the topmost hit. Names in one test must
    // differ, or the expected lists could not tell two objects apart.
    std::vector<std::string> HitNames(glm::vec2 p) {
        std::vector<std::string> names;
        for (const auto& r : events->RaycastAll(p))
            names.push_back(r.gameObject->name());
        return names;
    }
    EventSystem* events = nullptr;
    engine::Object* canvas = nullptr;
};

TEST_F(EventSystemTest, RaycastAllIsTopmostFirst) {
    // On screen Back covers 0 to 500 on both axes, Front 100 to 300, BackChild 150 to 200 and
    // Popup 120 to 130, while Under fills the whole screen on the lowest canvas.
    auto* back = Add<Image>(canvas, "Back", 0, 0, 500, 500);
    Add<Image>(canvas, "Front", 100, 100, 200, 200);
    Add<Image>(&back->gameObject(), "BackChild", 150, 150, 50, 50);
    auto* overlay = MakeCanvas("Overlay", 5);
    Add<Image>(overlay, "Popup", 120, 120, 10, 10);
    auto* low = MakeCanvas("Low", -1);
    Add<Image>(low, "Under", 0, 0, 1080, 1920);

    // Later siblings above earlier ones, children above parents, higher canvases above all.
    EXPECT_THAT(HitNames({125, 125}), ElementsAre("Popup", "Front", "Back", "Under"));
    // This point is outside Popup but inside BackChild. Front still comes first: it is a later
    // sibling of Back and so lies above everything inside Back, children included.
    EXPECT_THAT(HitNames({160, 160}), ElementsAre("Front", "BackChild", "Back", "Under"));
    EXPECT_THAT(HitNames({400, 400}), ElementsAre("Back", "Under"));
    EXPECT_THAT(HitNames({900, 1800}), ElementsAre("Under"));
    const auto hits = events->RaycastAll({125, 125});
    EXPECT_EQ(hits[0].sortingOrder, 5);
    EXPECT_EQ(hits[0].canvas.get(), overlay->GetComponent<engine::Canvas>());
}

TEST_F(EventSystemTest, NestedCanvasSortsByItsOwnOrderOnlyWithOverride) {
    auto* nested_obj = MakeRect(canvas, "Nested", 0, 0, 300, 300);
    auto* nested = nested_obj->AddComponent<engine::Canvas>();
    Add<Image>(nested_obj, "InNested", 0, 0, 100, 100);
    Add<Image>(canvas, "Later", 0, 0, 100, 100);
    // Without the override the nested canvas takes its place among its siblings, and Later was
    // added after it.
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("Later", "InNested"));
    // The override makes the nested order count: 1 beats the 0 of the root canvas, although Later
    // is still the later sibling.
    nested->SetOverrideSorting(true);
    nested->SetSortingOrder(1);
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("InNested", "Later"));
    // Disabling the nested canvas removes its image from the hits; the image does not fall back to
    // the root canvas.
    nested->SetEnabled(false);
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("Later"));
}

// Root canvases of equal sorting order stack in creation order (later on top), whatever the
// order in which they first came alive; destroyed ones drop out.
TEST_F(EventSystemTest, EqualCanvasesStackInCreationOrderNotActivationOrder) {
    engine::Object* early = engine::CreateUiObject("Early");
    // Early is inactive before it gets its canvas, so that canvas first comes alive after the one
    // on Late although its object is older.
    early->SetActive(false);
    early->AddComponent<engine::Canvas>();
    Add<Image>(early, "EarlyImage", 0, 0, 100, 100);
    engine::Object* late = MakeCanvas("Late");
    Add<Image>(late, "LateImage", 0, 0, 100, 100);
    Add<Image>(canvas, "FirstImage", 0, 0, 100, 100);
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("LateImage", "FirstImage"));
    // Activation puts Early between the other two and not on top, because the creation order is
    // Canvas, Early, Late.
    early->SetActive(true);
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("LateImage", "EarlyImage", "FirstImage"));
    // The next raycast runs without a frame in between, so the destroyed canvas must drop out at
    // once.
    engine::DestroyImmediate(late);
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("EarlyImage", "FirstImage"));
}

struct FilterCase {
    const char* name;
    // The test passes the panel that holds the front image as the first argument, and the image
    // itself as the second.
    std::function<void(engine::Object* front, Image* image)> change;
    bool front_hit;
};

class RaycastFilter : public EventSystemTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(RaycastFilter, DecidesWhetherTheFrontImageIsHit) {
    // Back lies outside the panel and no case changes it, so it is expected in every result. That
    // gives front() a name to read even when the front image is filtered out.
    Add<Image>(canvas, "Back", 0, 0, 200, 200);
    auto* panel = MakeRect(canvas, "Panel", 0, 0, 200, 200);
    auto* front = Add<Image>(panel, "Front", 0, 0, 100, 100);
    GetParam().change(panel, front);
    const auto names = HitNames({50, 50});
    EXPECT_EQ(names.front() == "Front", GetParam().front_hit);
    EXPECT_EQ(names.back(), "Back");
}

// GroupBlocks shows that transparency alone does not let the pointer through: a group with alpha 0
// still counts as hit. The other cases switch off one thing at a time.
INSTANTIATE_TEST_SUITE_P(
    Ui, RaycastFilter,
    ::testing::Values(
        FilterCase{"Plain", [](engine::Object*, Image*) {}, true},
        FilterCase{"ImageDisabled", [](engine::Object*, Image* i) { i->SetEnabled(false); }, false},
        FilterCase{"NotARaycastTarget",
                   [](engine::Object*, Image* i) { i->SetRaycastTarget(false); }, false},
        FilterCase{"PanelInactive", [](engine::Object* p, Image*) { p->SetActive(false); }, false},
        FilterCase{
            "GroupBlocks",
            [](engine::Object* p, Image*) { p->AddComponent<engine::CanvasGroup>()->SetAlpha(0); },
            true},
        FilterCase{"GroupDoesNotBlock",
                   [](engine::Object* p, Image*) {
                       // Set on the panel, yet it has to reach the image below it.
                       p->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
                   },
                   false},
        FilterCase{"GroupDoesNotBlockButImageIgnoresIt",
                   [](engine::Object* p, Image* i) {
                       p->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
                       // The image's own group still blocks raycasts by default, and ignoring its
                       // parents cuts off the panel's setting, so the image is hit again.
                       i->gameObject().AddComponent<engine::CanvasGroup>()->SetIgnoreParentGroups(
                           true);
                   },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, PointerOverUiForMouseAndTouch) {
    Add<Image>(canvas, "Button", 0, 0, 100, 100);
    EXPECT_EQ(EventSystem::current(), events);
    Input::InjectMouseMove({50, 50});
    Frame();
    EXPECT_TRUE(events->IsPointerOverUI());
    Input::InjectTouchDown({500, 500});  // the touch is now the pointer
    Frame();
    EXPECT_FALSE(events->IsPointerOverUI());
    // Id 0 is the one finger that is down, so it agrees with the call that has no argument.
    EXPECT_FALSE(events->IsPointerOverUI(0));
    EXPECT_TRUE(events->IsPointerOverUI(-2));  // the mouse itself is still over it
    // Moves the finger onto the button, so both the general question and the one for finger 0 turn
    // true.
    Input::InjectTouchMove({20, 20});
    Frame();
    EXPECT_TRUE(events->IsPointerOverUI());
    EXPECT_TRUE(events->IsPointerOverUI(0));
    EXPECT_FALSE(events->IsPointerOverUI(3));  // no such finger
}

// The current event system is the first in creation order of its object, whenever it was
// first activated (so looked up without searching the world, it must still come out the same).
TEST_F(EventSystemTest, CurrentFollowsCreationOrderNotActivationOrder) {
    engine::Object* early = engine::CreateUiObject("Early");
    early->SetActive(false);
    auto* early_events = early->AddComponent<EventSystem>();
    // With the oldest system disabled and Early still inactive, only the youngest can be current.
    events->SetEnabled(false);
    auto* late = engine::CreateUiObject("Late")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), late);
    early->SetActive(true);
    EXPECT_EQ(EventSystem::current(), early_events);
    events->SetEnabled(true);
    EXPECT_EQ(EventSystem::current(), events);
    // Destroying the holder must hand over just as disabling it did, and without a frame.
    engine::DestroyImmediate(&events->gameObject());
    EXPECT_EQ(EventSystem::current(), early_events);
    // Deactivating the object counts like disabling the component.
    early->SetActive(false);
    EXPECT_EQ(EventSystem::current(), late);
}

class ClickTest : public EventSystemTest {
protected:
    void SetUp() override {
        EventSystemTest::SetUp();
        // The button covers x 100 to 300 and y 100 to 200. The label added below fills the same
        // area, so a click on the text has to travel up to the parent to reach the button.
        auto* o = MakeRect(canvas, "Play", 100, 100, 200, 100);
        o->AddComponent<Image>();
        button = o->AddComponent<engine::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        label = Add<engine::Text>(o, "Label", 0, 0, 200, 100);
        Add<Image>(canvas, "Elsewhere", 600, 600, 100, 100);
    }
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;
    int clicks = 0;
};

TEST_F(ClickTest, PressAndReleaseOnTheSameButtonClickIt) {
    Input::InjectTouchDown({150, 150});
    Frame();
    EXPECT_EQ(clicks, 0);
    // The release is 10 pixels away on both axes but still inside the button, so it counts. The
    // frame before it shows that a press alone does not click.
    Input::InjectTouchUp({160, 140});
    Frame();
    EXPECT_EQ(clicks, 1);
    Input::InjectMouseClick({290, 190});  // on the label: the button above it handles the click
    Frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ClickTest, ReleaseElsewhereOrOnADisabledButtonDoesNotClick) {
    // Down, move and up are queued for a single frame, so they must be handled in order: pressed
    // on the button, released on Elsewhere. The second group does the reverse.
    Input::InjectTouchDown({150, 150});
    Input::InjectTouchMove({650, 650});
    Input::InjectTouchUp({650, 650});
    Frame();
    EXPECT_EQ(clicks, 0);
    Input::InjectTouchDown({650, 650});
    Input::InjectTouchMove({150, 150});
    Input::InjectTouchUp({150, 150});
    Frame();
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(false);
    Input::InjectTap({150, 150});
    Frame();
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    // The button itself is interactable again here, so only the group can stop this tap.
    button->gameObject().AddComponent<engine::CanvasGroup>()->SetInteractable(false);
    Input::InjectTap({150, 150});
    Frame();
    EXPECT_EQ(clicks, 0);
    Input::InjectMouseDown(engine::MouseButton::Right);
    Input::InjectMouseUp(engine::MouseButton::Right);
    Frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(ClickTest, ToggleClickFlipsAndHandlerExceptionsAreLogged) {
    auto* o = MakeRect(canvas, "Sound", 400, 100, 100, 100);
    o->AddComponent<Image>();
    auto* toggle = o->AddComponent<engine::Toggle>();
    Input::InjectTap({450, 150});
    Frame();
    EXPECT_FALSE(toggle->isOn());
    // Runs after the counting listener, so the click is still counted before the exception.
    button->onClick.AddListener([] { throw std::runtime_error("click failed"); });
    Input::InjectTap({150, 150});
    // Queued in the same frame as the failing click: the exception must not keep this tap from the
    // toggle, which goes from off back to on.
    Input::InjectTap({450, 150});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "click failed"));
}

TEST_F(ClickTest, OnlyTheCurrentEventSystemDispatches) {
    // If both systems handled input, the first tap would count twice. Once the first is disabled
    // the second takes over, so the next tap brings the count to 2.
    auto* second = engine::CreateUiObject("Second")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), events);
    Input::InjectTap({150, 150});
    Frame();
    EXPECT_EQ(clicks, 1);
    events->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), second);
    Input::InjectTap({150, 150});
    Frame();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
