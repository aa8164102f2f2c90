/*
 * Pins down the layout arithmetic of RectTransform: how anchors, pivot, size delta and anchored
 * position combine with the parent's rect into a world rect in screen pixels. The tests build
 * small trees under a canvas on the 1080 x 1920 screen, change one input such as scale,
 * resolution, parent size or rotation, and compare the rects with values worked out by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/ui/image.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::Rect;
using engine::RectTransform;

class RectTransformTest : public rwtest::UiTest {};

TEST_F(RectTransformTest, RootCanvasCoversTheScreenInPixels) {
    auto* canvas = MakeCanvas("Canvas");
    auto* rt = RectTransform::Of(*canvas);
    EXPECT_EQ(rt->worldRect(), Rect(0, 0, 1080, 1920));
    EXPECT_EQ(rt->sizeDelta(), glm::vec2(1080, 1920));

    // At scale 2 the canvas measures 1080 / 2 by 1920 / 2 in its own units but still fills the
    // screen. Children are laid out in those units, so a child at (10, 20) lands on pixel (20, 40)
    // at twice its size.
    canvas->GetComponent<engine::Canvas>()->SetScaleFactor(2.0f);
    EXPECT_EQ(rt->size(), glm::vec2(540, 960));
    EXPECT_EQ(rt->worldRect(), Rect(0, 0, 1080, 1920));
    auto* child = MakeRect(canvas, "Child", 10, 20, 100, 50);
    EXPECT_EQ(RectTransform::Of(*child)->worldRect(), Rect(20, 40, 200, 100));

    engine::Screen::SetResolution(720, 1280);
    Frame();  // the canvas refits in the late-frame phase
    EXPECT_EQ(rt->worldRect(), Rect(0, 0, 720, 1280));
    EXPECT_EQ(RectTransform::Of(*child)->anchoredPosition(), glm::vec2(10, 20));
}

TEST_F(RectTransformTest, AnchoredPositionIsRelativeToTheAnchorReferencePoint) {
    auto* canvas = MakeCanvas("Canvas");
    auto* ring = engine::CreateUiObject("Ring", &canvas->transform());
    auto* rt = RectTransform::Of(*ring);  // centre anchors and pivot, 100 x 100
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(rt->worldRect(), Rect(490, 910, 100, 100));
    rt->SetAnchoredPosition({-40, 100});
    EXPECT_EQ(ring->transform().position(), glm::vec3(500, 1060, 0));

    // Moving the Transform moves the rect (the joystick places rings by world position).
    ring->transform().SetPosition({300, 400, 0});
    // The canvas centre is (540, 960), so world (300, 400) reads back as (300 - 540, 400 - 960).
    EXPECT_EQ(rt->anchoredPosition(), glm::vec2(-240, -560));
    auto* stick = engine::CreateUiObject("Stick", &ring->transform());
    RectTransform::Of(*stick)->SetAnchoredPosition({25, -10});
    EXPECT_EQ(stick->transform().position(), glm::vec3(325, 390, 0));
}

TEST_F(RectTransformTest, StretchedChildrenFollowTheirParentsSize) {
    auto* canvas = MakeCanvas("Canvas");
    auto* panel = MakeRect(canvas, "Panel", 100, 100, 400, 300);
    auto* fill = engine::CreateUiObject("Fill", &panel->transform());
    auto* fill_rt = RectTransform::Of(*fill);
    // The size delta is added to the span between the anchors: 400 - 20 = 380 and 300 - 20 = 280.
    fill_rt->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20});  // 10 px margin
    EXPECT_EQ(fill_rt->worldRect(), Rect(110, 110, 380, 280));
    auto* corner = engine::CreateUiObject("Corner", &panel->transform());
    auto* corner_rt = RectTransform::Of(*corner);
    corner_rt->SetLayout({1, 1}, {1, 1}, {1, 1}, {50, 50});
    corner_rt->SetAnchoredPosition({-5, -5});
    // The panel's top-right corner is (500, 400); less the offset of 5 and the size of 50 that
    // gives (445, 345).
    EXPECT_EQ(corner_rt->worldRect(), Rect(445, 345, 50, 50));

    RectTransform::Of(*panel)->SetSizeDelta({600, 500});
    EXPECT_EQ(fill_rt->worldRect(), Rect(110, 110, 580, 480));
    EXPECT_EQ(corner_rt->worldRect(), Rect(645, 545, 50, 50));
    EXPECT_EQ(corner_rt->anchoredPosition(), glm::vec2(-5, -5));

    // SetSize solves for the delta under the current anchors: 100 - 600 = -500 and 100 - 500 =
    // -400.
    fill_rt->SetSize({100, 100});
    EXPECT_EQ(fill_rt->sizeDelta(), glm::vec2(-500, -400));
}

TEST_F(RectTransformTest, PointContainmentUsesTheLocalRect) {
    auto* canvas = MakeCanvas("Canvas");
    auto* box = RectTransform::Of(*MakeRect(canvas, "Box", 100, 200, 50, 40));
    EXPECT_TRUE(box->ContainsScreenPoint({100, 200}));
    EXPECT_TRUE(box->ContainsScreenPoint({149.5f, 239.5f}));
    // The lower edges belong to the rect and the upper ones do not, so x = 100 + 50 is already
    // outside.
    EXPECT_FALSE(box->ContainsScreenPoint({150, 220}));
    EXPECT_FALSE(box->ContainsScreenPoint({99, 220}));
    box->transform().SetLocalEulerAngles({0, 0, 90});  // rotated about the pivot (its corner)
    // Undoing the quarter turn about (100, 200) maps (80, 210) to local (10, 20), inside 50 x 40,
    // and (120, 210) to (10, -20), below it.
    EXPECT_TRUE(box->ContainsScreenPoint({80, 210}));
    EXPECT_FALSE(box->ContainsScreenPoint({120, 210}));
}

}  // namespace
