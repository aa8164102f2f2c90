/*
 * Drives the window manager from JSON written by the test itself: groups, windows, templates and
 * settings go to disk first, then StartManager creates the manager and InitWindows builds the
 * windows under a main canvas. Window(), Group() and Shown() look up the loaded objects by short
 * name, so a test can compare what the manager built with what the assets asked for. Content has
 * to be written before the manager starts, or it would work from the old files. The failure cases
 * pin the number of logged errors as well as the fallback behaviour.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/ui/qorv_ui_text.h"
#include "tests/shell/ui/qorv_ui_fixture.h"

using ::testing::ElementsAre;

namespace uitest {
namespace {

using Qorv::QorvCore::QorvUIText;
using Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvUi::QorvUiElement;

std::vector<std::string> ElementNames(const QorvUiWindow& window) {
    std::vector<std::string> names;
    if (window.ListQorvUiElements())
        for (const auto& e : *window.ListQorvUiElements())
            names.push_back(e ? e->nameElements : "<none>");
    return names;
}

TEST_F(UiManagerTest, InitWindowsBuildsEveryWindowOnceHiddenUnderThePersistentManager) {
    WriteThreeGroups();
    WriteGroup("Shared", "Shared", {"WB", "WC"});  // WB and WC also sit in groups B and C
    WriteSettings({"A", "B", "C", "Shared"});
    QorvUiManager* manager = StartManager();
    manager->InitWindows();

    EXPECT_TRUE(manager->AwaitInitAllWindow());
    engine::RectTransform* canvas = manager->mainCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->gameObject().GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(canvas->transform().parent(), &manager->transform());
    EXPECT_TRUE(canvas->gameObject().isPersistent());
    // WB and WC are each named by two groups. Building once per group entry would give at least
    // six children (WA1, WA2, WB, WC, WB, WC) instead of four.
    ASSERT_EQ(canvas->transform().childCount(), 4u) << "a shared window is built once";
    for (const char* w : {"WA1", "WA2", "WB", "WC"}) {
        // On a built window InitWindow hands back the existing object, so the loop can use it as a
        // getter without adding children to the canvas.
        engine::Object* built = Window(w)->InitWindow();
        ASSERT_NE(built, nullptr) << w;
        EXPECT_EQ(built->transform().parent(), &canvas->transform()) << w;
        EXPECT_FALSE(built->activeSelf()) << w;
        EXPECT_THAT(ElementNames(*Window(w)), ElementsAre("Title", "Close")) << "direct children";
    }
    // Children follow the order of the groups in the settings, so the first window of group A
    // comes first.
    EXPECT_EQ(canvas->transform().GetChild(0)->gameObject().name(), "WA1Template(Clone)");

    // A window shared by two groups is shown and hidden by both.
    Group("Shared")->OpenWindow();
    EXPECT_TRUE(Shown("WB"));
    // Opening B closes the windows of the previously open group, except those B also holds: WB
    // stays visible while WC, which belongs to Shared but not to B, is hidden.
    Group("B")->OpenWindow();
    EXPECT_TRUE(Shown("WB"));
    EXPECT_FALSE(Shown("WC"));
}

TEST_F(UiManagerTest, ASecondInitWindowsLeavesTheBuiltWindowsWhereTheyAre) {
    WriteThreeGroups();
    QorvUiManager* manager = StartManager();
    manager->InitWindows();
    engine::RectTransform* first = manager->mainCanvas();
    engine::Object* wa1 = Window("WA1")->InitWindow();

    // The second call makes a new canvas but finds the windows already built, so the new canvas
    // stays empty. The first canvas must outlive the call, since the windows still hang under it
    // and the last check reads its transform.
    manager->InitWindows();
    EXPECT_TRUE(manager->AwaitInitAllWindow());
    ASSERT_NE(manager->mainCanvas(), first);
    EXPECT_EQ(manager->mainCanvas()->transform().childCount(), 0u);
    EXPECT_EQ(Window("WA1")->InitWindow(), wa1);
    EXPECT_EQ(wa1->transform().parent(), &first->transform());
}

TEST_F(UiManagerTest, UiElementsAreFoundByNameAndComponentType) {
    WriteThreeGroups();
    // A window whose first "Close" element has no Button; a later one has.
    Write("templates/WCTemplate.json", R"js({"children": [
        {"name": "Close", "components": [
          {"type": "QorvUiElement", "fields": {"nameElements": "Close"}}, {"type": "Image"}]},
        {"name": "Close2", "components": [
          {"type": "QorvUiElement", "fields": {"nameElements": "Close"}}, {"type": "Button"}]}]})js");
    // C is listed before A so that the lookup meets WC first. "Close" must then pass over WC's
    // Image-only element and settle on Close2, and "Title", which WC lacks, must come from WA1.
    WriteSettings({"C", "A"});
    QorvUiManager* manager = StartManager();
    EXPECT_EQ(manager->GetUiElement<engine::Text>("Title"), nullptr) << "nothing built yet";
    manager->InitWindows();

    auto* button = manager->GetUiElement<engine::Button>("Close");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->gameObject().name(), "Close2");
    auto* title = manager->GetUiElement<engine::Text>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(&title->transform().parent()->gameObject(), Window("WA1")->InitWindow());
    EXPECT_EQ(manager->GetUiElement<engine::Image>("Deep"), nullptr) << "one level too deep";
    // Element names are matched with case.
    EXPECT_EQ(manager->GetUiElement<engine::Text>("title"), nullptr);

    auto* element = title->gameObject().GetComponent<QorvUiElement>();
    EXPECT_TRUE(element->GetElement("Title"));
    EXPECT_FALSE(element->GetElement("Close"));
}

TEST_F(UiManagerTest, MissingTemplatesAreReportedAndLoadingGoesOn) {
    WriteThreeGroups();
    Write("assets/WB.json", R"js({"type": "QorvUiWindow"})js");  // no template
    QorvUiManager* manager = StartManager();
    manager->InitWindows();
    EXPECT_TRUE(manager->AwaitInitAllWindow());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error,
                               "[QorvUiManager] Window 'WB' has no window template"));
    EXPECT_EQ(Window("WB")->InitWindow(), nullptr);
    // An unbuilt window has no list at all, which differs from a built window with an empty one.
    EXPECT_FALSE(Window("WB")->ListQorvUiElements().has_value());
    Group("B")->OpenWindow();  // an unbuilt window is ignored
    // The group counts as enabled although none of its windows could be shown: its state follows
    // the call, not the result.
    EXPECT_TRUE(Group("B")->IsEnabledWidnow());
    EXPECT_NE(Window("WC")->InitWindow(), nullptr);
}

// A missing canvas template is one error line; every window is still built, on a plain canvas
// under the manager, and a later lookup opens a group whose window is really shown.
TEST_F(UiManagerTest, WithoutACanvasTemplateTheWindowsAreBuiltOnAPlainCanvas) {
    WriteThreeGroups();
    // Replaces the settings with a version that names groups but no canvas template.
    Write("assets/QorvUiManagerSettings.json",
          R"js({"type": "QorvUiManagerSettings", "windowGroups": ["A", "B"]})js");
    QorvUiManager* manager = StartManager();
    manager->InitWindows();
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error,
                               "[QorvUiManager] The main canvas template is missing"));
    EXPECT_TRUE(manager->AwaitInitAllWindow());
    engine::RectTransform* canvas = manager->mainCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->gameObject().name(), "MainCanvas");
    EXPECT_NE(canvas->gameObject().GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(canvas->transform().parent(), &manager->transform());
    EXPECT_NE(engine::EventSystem::current(), nullptr) << "its buttons can be pressed";
    for (const char* w : {"WA1", "WA2", "WB"}) {
        ASSERT_NE(Window(w)->InitWindow(), nullptr) << w;
        EXPECT_EQ(Window(w)->InitWindow()->transform().parent(), &canvas->transform()) << w;
    }

    // The lookup takes the group's full name, "GroupB", while the fixture helpers use the short
    // "B".
    manager->InitWindowFindByName("GroupB");
    EXPECT_TRUE(Group("B")->IsEnabledWidnow());
    EXPECT_TRUE(Shown("WB"));
    // Still the one error from InitWindows: opening a group on the plain canvas adds no further
    // report.
    EXPECT_EQ(log().ErrorCount(), 1u);
}

TEST_F(UiManagerTest, ACanvasWithoutALayoutRectangleGetsOne) {
    WriteThreeGroups();
    // The template has a Canvas but no RectTransform. Since mainCanvas() returns a RectTransform,
    // a non-null result proves that one was added, and the single error records the repair.
    Write("templates/MainCanvas.json", R"js({"components": [{"type": "Canvas"}]})js");
    QorvUiManager* manager = StartManager();
    manager->InitWindows();
    EXPECT_TRUE(manager->AwaitInitAllWindow());
    ASSERT_NE(manager->mainCanvas(), nullptr);
    EXPECT_EQ(log().ErrorCount(), 1u);
}

TEST_F(UiManagerTest, RichTextLabelsTakeTheSettingsFontOnceTheManagerExists) {
    WriteThreeGroups();
    // The extra text starts with a comma because it continues the settings object after its other
    // fields.
    WriteSettings({"A"}, R"js(, "fontAsset": "Body")js");
    Write("assets/Body.json", R"js({"type": "FontAsset", "family": "Sans"})js");
    Write("assets/Own.json", R"js({"type": "FontAsset"})js");
    auto* own = engine::Resources::Load<engine::FontAsset>("Own");

    // The label gets its own font before the rich text component is added, so a later change of
    // font can be put down to that component.
    auto make_label = [&](const std::string& name) {
        engine::Object* o = engine::CreateUiObject(name);
        o->AddComponent<engine::Text>()->SetFont(own);
        o->AddComponent<QorvUIText>();
        return o->GetComponent<engine::Text>();
    };
    engine::Text* early = make_label("Early");
    // This frame passes while no manager exists, so Early keeps its font. The check after the
    // manager has started shows that it is not revisited later.
    Frame();
    EXPECT_EQ(early->font(), own) << "no manager yet";

    StartManager();
    engine::Text* late = make_label("Late");
    engine::Object* bare = engine::CreateUiObject("Bare");
    bare->AddComponent<QorvUIText>();  // no label: nothing happens
    Frame();
    EXPECT_EQ(late->font()->family(), "Sans");
    EXPECT_EQ(early->font(), own);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

}  // namespace
}  // namespace uitest
