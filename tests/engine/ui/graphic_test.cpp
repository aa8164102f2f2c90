/*
 * Checks the values that images, texts and canvas groups report after their setters have been
 * called. The tests run no frames and cast no rays: a value is set and read back at once. Tables
 * of cases cover the fill range, the tags of rich text and the way nested groups combine, while
 * the plain fixture holds the single cases.
 */
#include <cmath>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/support/case_name.h"

namespace {

using engine::CanvasGroup;
using engine::Image;
using engine::Text;

class GraphicTest : public rwtest::UiTest {};

struct FillCase {
    float set;
    float expected;
};

class FillAmount : public rwtest::UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmount, StaysWithinZeroAndOne) {
    auto* image = engine::CreateUiObject("Logo")->AddComponent<Image>();
    image->SetFillAmount(GetParam().set);
    // Exact comparison works because 0, 0.25 and 1 are all exact in binary.
    EXPECT_EQ(image->fillAmount(), GetParam().expected);
}

// NaN is neither below 0 nor above 1, so a clamp built on those two comparisons alone would let it
// through; it has to become 0. The infinite case must end on the lower bound as well.
INSTANTIATE_TEST_SUITE_P(Ui, FillAmount,
                         ::testing::Values(FillCase{0.25f, 0.25f}, FillCase{-0.5f, 0.0f},
                                           FillCase{1.5f, 1.0f}, FillCase{1.0f, 1.0f},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           FillCase{-std::numeric_limits<float>::infinity(), 0.0f}),
                         [](const auto& info) { return rwtest::CaseName("set", info.param.set); });

TEST_F(GraphicTest, LogoFillReachesOneAfter101StepsOfOneHundredth) {
    auto* image = engine::CreateUiObject("Logo")->AddComponent<Image>();
    image->SetFillAmount(0.0f);
    int steps = 0;
    while (image->fillAmount() < 1.0f) {
        // Adds to the value read back from the image, so rounding errors build up as they would in
        // a loading bar. After 100 steps the sum is still just under 1, and step 101 overshoots
        // and is cut to exactly 1.
        image->SetFillAmount(image->fillAmount() + 0.01f);
        ++steps;
    }
    EXPECT_EQ(steps, 101);
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(GraphicTest, ImageShownAndHiddenThroughItsEnabledSwitch) {
    auto* image = engine::CreateUiObject("Ring")->AddComponent<Image>();
    EXPECT_TRUE(image->isActiveAndEnabled());
    image->SetEnabled(false);
    EXPECT_FALSE(image->isActiveAndEnabled());
    // Disabling only hides the image: its colour and raycast flag keep their defaults.
    EXPECT_EQ(image->color(), engine::Color::White());
    EXPECT_TRUE(image->raycastTarget());
}

struct RichCase {
    const char* text;
    const char* plain;
};

class RichText : public rwtest::UiTest, public ::testing::WithParamInterface<RichCase> {};

TEST_P(RichText, PlainTextDropsTagsAndKeepsTheRest) {
    auto* label = engine::CreateUiObject("Label")->AddComponent<Text>();
    label->SetText(GetParam().text);
    // The text is stored with its tags; only PlainText leaves them out.
    EXPECT_EQ(label->text(), GetParam().text);
    EXPECT_EQ(label->PlainText(), GetParam().plain);
}

// Tag names ignore case, br turns into a line break, and unknown tags, loose angle brackets and an
// unclosed tag stay as typed. Inside noparse the tags are literal until it closes, so the bold
// tags around raw survive and those around x go.
INSTANTIATE_TEST_SUITE_P(
    Ui, RichText,
    ::testing::Values(RichCase{"Загрузка...", "Загрузка..."},
                      RichCase{"<color=red>[QorvUiManager] Окно</color>", "[QorvUiManager] Окно"},
                      RichCase{"<b>Bold</b> and <I>italic</i>", "Bold and italic"},
                      RichCase{"<size=120%>Big</size><#FF8000>orange", "Bigorange"},
                      RichCase{"a<br>b", "a\nb"}, RichCase{"2 < 3 > 1", "2 < 3 > 1"},
                      RichCase{"<unknown>kept</unknown>", "<unknown>kept</unknown>"},
                      RichCase{"<noparse><b>raw</b></noparse><b>x</b>", "<b>raw</b>x"},
                      RichCase{"open <b", "open <b"}),
    [](const auto& info) { return rwtest::CaseName(info.param.text); });

TEST_F(GraphicTest, RichTextOffShowsTagsAndFontSizeNeverNegative) {
    auto* label = engine::CreateUiObject("Label")->AddComponent<Text>();
    label->SetText("<b>x</b>");
    // Switched off after the text was set, so PlainText has to follow the current setting and not
    // the one in force at SetText.
    label->SetRichText(false);
    EXPECT_EQ(label->PlainText(), "<b>x</b>");
    label->SetFontSize(-3);
    EXPECT_EQ(label->fontSize(), 0.0f);
    engine::FontAsset font("Roboto");
    // The asset name differs from the family, so the check below shows that family() still gives
    // the constructor's value.
    font.SetName("MainFont");
    label->SetFont(&font);
    EXPECT_EQ(label->font()->family(), "Roboto");
}

struct GroupCase {
    const char* name;
    // Parent group, then child group (on the object asked about).
    float parent_alpha, child_alpha;
    bool parent_interactable, child_interactable;
    bool parent_blocks, child_blocks;
    bool child_ignores_parents;
    // Switches the parent's group component, not its object, so the child and the leaf stay
    // active.
    bool parent_enabled;
    CanvasGroup::Effective expected;
};

class GroupCombination : public rwtest::UiTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupCombination, EffectiveValuesCombineTheChain) {
    const GroupCase& c = GetParam();
    auto* parent = engine::CreateUiObject("Parent");
    auto* child = engine::CreateUiObject("Child", &parent->transform());
    // The leaf has no group of its own, so what it reports can only come from the groups above it.
    auto* leaf = engine::CreateUiObject("Leaf", &child->transform());
    auto* pg = parent->AddComponent<CanvasGroup>();
    pg->SetAlpha(c.parent_alpha);
    pg->SetInteractable(c.parent_interactable);
    pg->SetBlocksRaycasts(c.parent_blocks);
    pg->SetEnabled(c.parent_enabled);
    auto* cg = child->AddComponent<CanvasGroup>();
    cg->SetAlpha(c.child_alpha);
    cg->SetInteractable(c.child_interactable);
    cg->SetBlocksRaycasts(c.child_blocks);
    cg->SetIgnoreParentGroups(c.child_ignores_parents);
    const auto e = CanvasGroup::EffectiveAt(*leaf);
    EXPECT_FLOAT_EQ(e.alpha, c.expected.alpha);
    EXPECT_EQ(e.interactable, c.expected.interactable);
    EXPECT_EQ(e.blocksRaycasts, c.expected.blocksRaycasts);
}

// Alphas multiply (0.5 x 0.5 = 0.25), and a flag holds only if it is true in both groups. When the
// child ignores its parents, the parent's 0.5 and its two false flags drop out, leaving the
// child's 1, true, true. A disabled parent is skipped too, or its alpha of 0 would hide
// everything.
INSTANTIATE_TEST_SUITE_P(
    Ui, GroupCombination,
    ::testing::Values(
        GroupCase{"Multiply", 0.5f, 0.5f, true, true, true, true, false, true, {0.25f, true, true}},
        GroupCase{
            "ParentBlocksNothing", 1, 1, true, true, false, true, false, true, {1, true, false}},
        GroupCase{
            "ChildNotInteractable", 1, 1, true, false, true, true, false, true, {1, false, true}},
        GroupCase{"IgnoreParents", 0.5f, 1, false, true, false, true, true, true, {1, true, true}},
        GroupCase{"DisabledParentCountsForNothing",
                  0,
                  1,
                  false,
                  true,
                  false,
                  true,
                  false,
                  false,
                  {1, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphicTest, GroupAlphaIsClamped) {
    auto* g = engine::CreateUiObject("G")->AddComponent<CanvasGroup>();
    g->SetAlpha(3);
    EXPECT_EQ(g->alpha(), 1.0f);
    g->SetAlpha(-1);
    EXPECT_EQ(g->alpha(), 0.0f);
}

}  // namespace
