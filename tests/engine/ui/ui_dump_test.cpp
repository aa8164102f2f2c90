/*
 * Fixes the exact text that UiDump prints for a tree, so that a change of format shows up as a
 * failure here. The tree mixes the cases that print differently: an inactive object, a disabled
 * component, an object without a rect, quoted text and a fractional size. Children are indented by
 * two spaces per level, and rects are printed in world pixels.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_dump.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

class UiDumpTest : public rwtest::UiTest {};

TEST_F(UiDumpTest, DumpFormatIsStable) {
    auto* canvas = MakeCanvas("MainCanvas");
    auto* window = MakeRect(canvas, "Window", 100, 200, 400, 300);
    auto* group = window->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.5f);
    group->SetBlocksRaycasts(false);
    // Positions are given relative to the parent but dumped in world space: (0, 250) inside the
    // window at (100, 200) prints as 100,450.
    auto* title = Add<engine::Text>(window, "Title", 0, 250, 400, 50);
    title->SetText("<b>\"Hi\"</b>");
    title->SetRaycastTarget(false);
    auto* logo = Add<engine::Image>(window, "Logo", 50, 50, 100, 100);
    logo->SetColor(engine::Color::Red());
    logo->SetType(engine::ImageType::Filled);
    logo->SetFillAmount(0.25f);
    logo->gameObject().SetActive(false);
    auto* play = MakeRect(window, "Play", 200, 0, 200, 60.5f);
    play->AddComponent<engine::Image>()->SetEnabled(false);
    play->AddComponent<engine::Button>();
    // Made with Object::Create rather than CreateUiObject, so it has no RectTransform and its line
    // shows no rect.
    auto* tabs = engine::Object::Create("Tabs");
    tabs->transform().SetParent(&canvas->transform(), false);
    auto* toggle_group = tabs->AddComponent<engine::ToggleGroup>();
    auto* t = MakeRect(canvas, "Tab1", 0, 0, 10, 10)->AddComponent<engine::Toggle>();
    t->SetGroup(toggle_group);

    EXPECT_EQ(engine::UiDump(*canvas),
              "MainCanvas [0,0 1080x1920] Canvas(order=0 scale=1)\n"
              "  Window [100,200 400x300] CanvasGroup(alpha=0.5 interactable=1 blocksRaycasts=0)\n"
              "    Title [100,450 400x50] Text(text=\"<b>\\\"Hi\\\"</b>\" font=none size=36 "
              "color=FFFFFFFF raycast=0)\n"
              "    Logo (inactive) [150,250 100x100] Image(sprite=none color=FF0000FF raycast=1 "
              "type=Filled fill=0.25)\n"
              "    Play [300,200 200x60.5] Image[disabled](sprite=none color=FFFFFFFF raycast=1 "
              "fill=1) Button(interactable=1)\n"
              "  Tabs ToggleGroup(allowSwitchOff=0 members=1)\n"
              "  Tab1 [0,0 10x10] Toggle(on=1 interactable=1 group=Tabs)\n");
    // One line for the window itself and one for each of its three children, the inactive Logo
    // included.
    EXPECT_EQ(engine::UiDumpLines(*window).size(), 4u);
}

}  // namespace
