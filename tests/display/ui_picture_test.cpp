// The UI canvases in the picture: rects where the canvas lays them out, colours and sprites,
// canvas-group alpha, canvas order and hiding, filled images, texts and toggles.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/display/picture_fixture.h"
#include "tests/support/case_name.h"

namespace displaytest {
namespace {

using engine::Color;

// Lays out canvases with images, texts and toggles at known screen rects, paints them and reads
// pixels inside and outside those rects. Positions are in pixels of the 1080 x 1920 screen from
// the bottom left, and the fixture scales them by 0.25 to reach the picture. Except in the last
// test there is no camera, so whatever the UI leaves uncovered is black and serves as the "not
// drawn" colour. Colours come back exactly within a small tolerance, because the UI is not lit.
constexpr Color kPanel{0.2f, 0.6f, 1.0f, 1.0f};

class UiPicture : public PictureTest {
protected:
    // Each call makes a separate canvas, so calling it twice gives two canvases that compete by
    // order.
    engine::Object* MakeCanvas(int order = 0) {
        engine::Object* o = engine::CreateUiObject("Canvas");
        o->AddComponent<engine::Canvas>()->SetSortingOrder(order);
        return o;
    }
    // An image covering (x, y, w, h) screen pixels under `parent`.
    engine::Image* MakeImage(engine::Object* parent, float x, float y, float w, float h,
                             const Color& color) {
        engine::Object* o = engine::CreateUiObject("Image", &parent->transform());
        // With the zero layout values, (x, y) is the offset of the image's lower-left corner from
        // the parent's. For a child image the numbers are therefore relative to its parent, not to
        // the screen.
        engine::RectTransform::Of(*o)->SetLayout({0, 0}, {0, 0}, {0, 0}, {w, h});
        engine::RectTransform::Of(*o)->SetAnchoredPosition({x, y});
        auto* image = o->AddComponent<engine::Image>();
        image->SetColor(color);
        return image;
    }
};

TEST_F(UiPicture, AnImageFillsItsRectWhereTheCanvasPutsIt) {
    MakeImage(MakeCanvas(), 100, 200, 200, 100, kPanel);
    Paint();
    // The rect spans x 100 to 300 and y 200 to 300. The first two probes are inside, the second
    // close to the upper right corner; the last two miss it by 20 pixels on the left and above.
    EXPECT_TRUE(Near(AtScreen({150, 250}), kPanel));
    EXPECT_TRUE(Near(AtScreen({290, 290}), kPanel));
    EXPECT_TRUE(Near(AtScreen({80, 250}), Color::Black()));
    EXPECT_TRUE(Near(AtScreen({150, 320}), Color::Black()));
}

TEST_F(UiPicture, ARotatedRectIsDrawnRotated) {
    engine::Image* image = MakeImage(MakeCanvas(), 400, 400, 400, 40, kPanel);
    // The pivot is the point a rect turns about, so it is moved to the middle before the rotation.
    engine::RectTransform::Of(image->gameObject())->SetPivot({0.5f, 0.5f});
    image->transform().SetLocalEulerAngles({0, 0, 90});
    Paint();
    // Reading the centre back from the transform keeps the probes right wherever the pivot change
    // has moved the rect.
    const glm::vec3 centre = image->transform().position();
    // Turned by 90 degrees, the 400 x 40 bar reaches 200 up and down but only 20 sideways, so 150
    // above the centre is inside and 150 to the right is outside.
    EXPECT_TRUE(Near(AtScreen({centre.x, centre.y + 150}), kPanel));
    EXPECT_TRUE(Near(AtScreen({centre.x + 150, centre.y}), Color::Black()));
}

TEST_F(UiPicture, CanvasGroupAlphaMultipliesDownTheTree) {
    engine::Object* canvas = MakeCanvas();
    engine::Image* image = MakeImage(canvas, 100, 100, 200, 200, {1, 1, 1, 1});
    canvas->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    image->gameObject().AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    Paint();
    // White at 0.5 * 0.5 = 0.25 over black reads 0.25.
    EXPECT_TRUE(Near(AtScreen({200, 200}), {0.25f, 0.25f, 0.25f, 1}));
    // The image's own group still applies, so the result is 0.5 and not 1.
    image->gameObject().GetComponent<engine::CanvasGroup>()->SetIgnoreParentGroups(true);
    Paint();
    EXPECT_TRUE(Near(AtScreen({200, 200}), {0.5f, 0.5f, 0.5f, 1}));
}

struct SortCase {
    const char* name;
    int first_order, second_order;
    bool second_on_top;
};

// Both canvases hold an image in the same rect, so the probe sees only the one drawn last.
class CanvasSorting : public UiPicture, public ::testing::WithParamInterface<SortCase> {};

TEST_P(CanvasSorting, TheHigherSortingOrderIsOnTopAndEqualOrdersStackByCreation) {
    MakeImage(MakeCanvas(GetParam().first_order), 100, 100, 200, 200, {1, 0, 0, 1});
    MakeImage(MakeCanvas(GetParam().second_order), 100, 100, 200, 200, {0, 0, 1, 1});
    Paint();
    EXPECT_EQ(DominantChannel(AtScreen({200, 200})), GetParam().second_on_top ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, CanvasSorting,
                         ::testing::Values(SortCase{"SecondHigher", 0, 5, true},
                                           SortCase{"FirstHigher", 5, 0, false},
                                           SortCase{"EqualLaterOnTop", 3, 3, true}),
                         [](const auto& info) { return rwtest::CaseName(info.param.name); });

TEST_F(UiPicture, HiddenCanvasesObjectsAndGraphicsAreNotDrawn) {
    engine::Object* canvas = MakeCanvas();
    engine::Image* image = MakeImage(canvas, 100, 100, 200, 200, kPanel);
    // Looks at the picture as it is when called, so each change needs a Paint() before the check.
    const auto hidden = [&] { return Near(AtScreen({200, 200}), Color::Black()); };
    canvas->GetComponent<engine::Canvas>()->SetEnabled(false);
    Paint();
    EXPECT_TRUE(hidden());
    canvas->GetComponent<engine::Canvas>()->SetEnabled(true);
    // The canvas is enabled again first, so each check has exactly one reason for the image to be
    // missing.
    image->gameObject().SetActive(false);
    Paint();
    EXPECT_TRUE(hidden());
    image->gameObject().SetActive(true);
    image->SetEnabled(false);
    Paint();
    EXPECT_TRUE(hidden());
    image->SetEnabled(true);
    Paint();
    // With everything restored the image is back, which proves that the checks above were looking
    // at the right spot.
    EXPECT_FALSE(hidden());
}

struct FillCase {
    const char* name;
    engine::ImageFillMethod method;
    float amount;
    glm::vec2 filled;  // points across the rect, 0..1
    glm::vec2 empty;
};

// Each case names one point that the fill must cover and one that it must leave empty.
class FilledImage : public UiPicture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FilledImage, ShowsItsFillAmountFromItsOrigin) {
    engine::Image* image = MakeImage(MakeCanvas(), 200, 200, 400, 400, kPanel);
    image->SetType(engine::ImageType::Filled);
    image->SetFillMethod(GetParam().method);
    image->SetFillAmount(GetParam().amount);
    Paint();
    // Maps a point in 0..1 onto the rect, which spans 200 to 600 both ways: {0.2, 0.5} becomes
    // (280, 400).
    const auto at = [&](glm::vec2 p) { return AtScreen(glm::vec2(200, 200) + p * 400.0f); };
    EXPECT_TRUE(Near(at(GetParam().filled), kPanel));
    EXPECT_TRUE(Near(at(GetParam().empty), Color::Black()));
}

using engine::ImageFillMethod;
// The radial cases sweep clockwise. For Radial360 at 0.6 the sweep is 216 degrees from the top:
// {0.4, 0.1} lies at about 194 degrees from the centre and is filled, {0.2, 0.6} at about 288 and
// is empty. Radial90 at 0.5 turns 45 degrees about the lower-left corner, so {0.2, 0.8}, at about
// 14 degrees, is filled and {0.8, 0.2}, at about 76, is not.
INSTANTIATE_TEST_SUITE_P(
    Methods, FilledImage,
    ::testing::Values(
        FillCase{
            "HorizontalFromTheLeft", ImageFillMethod::Horizontal, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        FillCase{
            "VerticalFromTheBottom", ImageFillMethod::Vertical, 0.5f, {0.5f, 0.2f}, {0.5f, 0.8f}},
        FillCase{"Radial360ClockwiseFromTheTop",
                 ImageFillMethod::Radial360,
                 0.25f,
                 {0.7f, 0.8f},
                 {0.3f, 0.8f}},
        FillCase{
            "Radial360PastTheBottom", ImageFillMethod::Radial360, 0.6f, {0.4f, 0.1f}, {0.2f, 0.6f}},
        FillCase{"Radial180ClockwiseFromTheLeft",
                 ImageFillMethod::Radial180,
                 0.5f,
                 {0.2f, 0.6f},
                 {0.8f, 0.6f}},
        FillCase{"Radial90ClockwiseFromTheTop",
                 ImageFillMethod::Radial90,
                 0.5f,
                 {0.2f, 0.8f},
                 {0.8f, 0.2f}}),
    [](const auto& info) { return rwtest::CaseName(info.param.name); });

TEST_F(UiPicture, ASpriteImageShowsItsTexelsAndCanKeepItsShape) {
    engine::Texture2D* texture = engine::Texture2D::New(2, 1, engine::TextureFormat::RGBA32, false);
    texture->SetPixel(0, 0, {1, 0, 0, 1});
    texture->SetPixel(1, 0, {0, 1, 0, 1});
    // Point sampling keeps each texel one flat colour up to the border at x 400, with no blend
    // between red and green.
    texture->SetFilterMode(engine::FilterMode::Point);
    texture->Apply(false);
    engine::Image* image = MakeImage(MakeCanvas(), 200, 200, 400, 400, {1, 1, 1, 1});
    image->SetSprite(engine::Sprite::New(texture, {0, 0, 2, 1}));
    Paint();
    EXPECT_TRUE(Near(AtScreen({300, 500}), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(AtScreen({500, 500}), {0, 1, 0, 1}));
    image->SetPreserveAspect(true);  // a 2:1 sprite in a square: a band across the middle
    Paint();
    // The sprite is now 400 x 200, from y 300 to 500, so 400 is inside the band and 560 above it.
    EXPECT_TRUE(Near(AtScreen({300, 400}), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(AtScreen({300, 560}), Color::Black()));
}

// Pixels of the picture within a screen rect that are not black.
int LitPixels(const engine::Framebuffer& picture, float x0, float y0, float x1, float y1,
              float scale) {
    int lit = 0;
    // The screen rect is scaled to picture pixels and its upper edges are excluded. Only the red
    // channel is tested, so the content must be drawn in a colour with enough red.
    for (int y = static_cast<int>(y0 * scale); y < static_cast<int>(y1 * scale); ++y)
        for (int x = static_cast<int>(x0 * scale); x < static_cast<int>(x1 * scale); ++x)
            if (picture.InBounds(x, y) && picture.at(x, y).r > 40) ++lit;
    return lit;
}

// Puts a label in the rect x 200 to 800, y 800 to 920. Font size 60 is 15 pixels in the
// quarter-size picture. The colour is left at its default, which the pixel checks need to be
// bright.
engine::Text* MakeText(engine::Object* canvas, const std::string& content) {
    engine::Object* o = engine::CreateUiObject("Label", &canvas->transform());
    engine::RectTransform::Of(*o)->SetLayout({0, 0}, {0, 0}, {0, 0}, {600, 120});
    engine::RectTransform::Of(*o)->SetAnchoredPosition({200, 800});
    auto* text = o->AddComponent<engine::Text>();
    text->SetText(content);
    text->SetFontSize(60);
    return text;
}

TEST_F(UiPicture, TextIsDrawnInItsRectCyrillicIncluded) {
    MakeText(MakeCanvas(), "<b>Загрузка...</b>");
    Paint();
    EXPECT_GT(LitPixels(picture, 200, 800, 800, 920, kScale), 30);
    // This check and the next leave 20 screen pixels free below and above the rect and require
    // everything beyond to stay black.
    EXPECT_EQ(LitPixels(picture, 0, 0, 1080, 780, kScale), 0);
    EXPECT_EQ(LitPixels(picture, 0, 940, 1080, 1920, kScale), 0);
}

TEST_F(UiPicture, OneCyrillicLetterIsOneGlyphWide) {
    // Read as Latin-1, the two bytes of "Ж" would be two glyphs side by side.
    engine::Text* text = MakeText(MakeCanvas(), "Ж");
    Paint();
    // Starting from an inverted range means that an empty picture leaves right below left, which
    // the assertion below catches before the width is computed.
    int left = picture.width(), right = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.at(x, y).r > 40) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left) << "nothing drawn";
    // The limit is 60 * 0.25 * 1.2 = 18 picture pixels.
    EXPECT_LT(right - left + 1, text->fontSize() * kScale * 1.2f);
}

TEST_F(UiPicture, AnUnchangedTextIsRenderedOnceAndAChangedOneAgain) {
    engine::Text* text = MakeText(MakeCanvas(), "Дерево 3");
    for (int i = 0; i < 4; ++i)
        Paint();
    // Four paints of the same text share one rendering, which the painter keeps from frame to
    // frame.
    EXPECT_EQ(painter.text().renderCount(), 1u);
    text->SetColor({1, 0, 0, 1});
    Paint();
    // A new colour does not count as a change of the text: the kept rendering is reused and
    // coloured when drawn.
    EXPECT_EQ(painter.text().renderCount(), 1u);
    text->SetText("Дерево 4");
    Paint();
    EXPECT_EQ(painter.text().renderCount(), 2u);
}

TEST_F(UiPicture, AToggleShowsItsGraphicOnlyWhileOn) {
    engine::Object* canvas = MakeCanvas();
    engine::Image* box = MakeImage(canvas, 100, 100, 300, 100, {0.3f, 0.3f, 0.3f, 1});
    // Its parent starts at (100, 100), so the check mark covers x 300 to 360 and y 120 to 180,
    // with the probe (330, 150) at its centre.
    engine::Image* check = MakeImage(&box->gameObject(), 200, 20, 60, 60, {0, 1, 0, 1});
    auto* toggle = box->gameObject().AddComponent<engine::Toggle>();
    toggle->SetGraphic(check);
    Paint();
    // The toggle has not been switched yet, so this also fixes that a new one starts on.
    EXPECT_TRUE(Near(AtScreen({330, 150}), {0, 1, 0, 1}));
    toggle->SetIsOn(false);
    Paint();
    // Only the graphic goes away; the box that carries the toggle is still drawn and shows
    // through.
    EXPECT_TRUE(Near(AtScreen({330, 150}), {0.3f, 0.3f, 0.3f, 1}));
}

TEST_F(UiPicture, TheUiIsDrawnOverTheLevel) {
    MakeCamera({0, 3, -8}, {0, 0, 0});
    MakeShape(engine::PrimitiveShape::Box, {0, 0, 0}, {1, 0, 0, 1}, glm::vec3(30));
    MakeImage(MakeCanvas(), 100, 100, 200, 200, kPanel);
    Paint();
    // The camera fills the picture with its background while it draws, so the panel survives only
    // if the canvas comes after it.
    EXPECT_TRUE(Near(AtScreen({200, 200}), kPanel));
}

}  // namespace
}  // namespace displaytest
