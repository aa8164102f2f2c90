/*
 * Checks the icon helper's texture work: resizing on the CPU and GPU, rotation, colour parsing,
 * and the caches for coloured and file-based icons. Most pixel tests start from a texture whose
 * colours encode each pixel's own coordinates, so an output colour tells which source pixel or
 * blend it came from. The cache tests ask twice and expect the same pointer back. File icons are
 * read from a temporary content root that a derived fixture sets up and later replaces with the
 * saved one.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/helpers/qorv_icon_manager.h"
#include "engine/base/world.h"
#include "engine/data/content.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_module.h"
#include "engine/render/render_texture.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using engine::Color;
using engine::Texture2D;
using Qorv::QorvCore::Scripts::QorvUtilities::QorvIconManager;
using Mode = QorvIconManager::ImageFilterMode;

// One step of an 8-bit channel, the tolerance that absorbs rounding when colours are stored as
// bytes.
constexpr float kByte = 1.0f / 255.0f;

// A w x h texture whose pixel (x, y) has red x * 0.2 and green y * 0.2 (exact in 8 bits).
Texture2D* Coordinates(int w, int h) {
    // Colours identify coordinates only up to index 5, where 5 * 0.2 reaches 1. The larger sources
    // in the size table are checked for dimensions and format alone.
    Texture2D* t = Texture2D::New(w, h, engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, Color(x * 0.2f, y * 0.2f, 0, 1));
    // SetPixel changes the CPU copy; Apply uploads it, which the GPU resize depends on.
    t->Apply();
    return t;
}

::testing::AssertionResult Near(const Color& actual, const Color& expected) {
    if (engine::ApproximatelyEqual(actual, expected, kByte)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << engine::ToString(actual) << " != " << engine::ToString(expected);
}

using IconManagerTest = rwtest::EngineTest;

struct SizeCase {
    int width, height;
    float scale;
    int expected_width, expected_height;
};

class ResizeSizeTable : public IconManagerTest, public ::testing::WithParamInterface<SizeCase> {};

// Ties go to the even neighbour: 5 * 0.5 = 2.5 gives 2, while 7 * 0.5 = 3.5 gives 4. The portrait
// case scales 1080 by 512/1920 to 288.
TEST_P(ResizeSizeTable, RoundsToNearestWithTiesToEvenInEveryMode) {
    const SizeCase& c = GetParam();
    Texture2D* source = Coordinates(c.width, c.height);
    for (Mode mode : {Mode::Nearest, Mode::Biliner, Mode::Average}) {
        Texture2D* out = QorvIconManager::ResizeTexture(source, mode, c.scale);
        EXPECT_EQ(out->width(), c.expected_width);
        EXPECT_EQ(out->height(), c.expected_height);
        EXPECT_EQ(out->format(), engine::TextureFormat::RGBA32);
        EXPECT_EQ(out->mipmapCount(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizeSizeTable,
                         ::testing::Values(SizeCase{5, 5, 0.5f, 2, 2}, SizeCase{7, 7, 0.5f, 4, 4},
                                           SizeCase{4, 2, 1.5f, 6, 3}, SizeCase{3, 3, 1.0f, 3, 3},
                                           SizeCase{1080, 1920, 512.0f / 1920.0f, 288, 512}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return rwtest::CaseName(c.width, "x", c.height, "scale", c.scale);
                         });

TEST_F(IconManagerTest, NearestUpscaleClampsSamplesPastTheLastColumn) {
    Texture2D* out = QorvIconManager::ResizeTexture(Coordinates(2, 2), Mode::Nearest, 2.0f);
    // Sample x = 0, 0.5, 1, 1.5 rounds (ties to even) to 0, 0, 1, 2 -> the last column.
    const float expected_red[] = {0.0f, 0.0f, 0.2f, 0.2f};
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(Near(out->GetPixel(x, 0), Color(expected_red[x], 0, 0, 1))) << x;
    // Row 3 samples y = 1.5, which rounds to 2 and is clamped to row 1, hence the green of 0.2.
    EXPECT_TRUE(Near(out->GetPixel(3, 3), Color(0.2f, 0.2f, 0, 1)));
    EXPECT_TRUE(Near(out->gpuPixels().Get(3, 3), Color(0.2f, 0.2f, 0, 1)));  // applied
}

TEST_F(IconManagerTest, BilinearBlendsNeighboursByTheFraction) {
    Texture2D* out = QorvIconManager::ResizeTexture(Coordinates(2, 1), Mode::Biliner, 2.0f);
    // Output x = 1 samples 0.5, halfway between red 0 and 0.2, so 0.1. Output x = 3 samples 1.5,
    // whose right neighbour is clamped to the last column, so the blend stays at 0.2. Row 1 is
    // clamped to the only source row in the same way, which keeps green at 0.
    const float expected_red[] = {0.0f, 0.1f, 0.2f, 0.2f};
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(Near(out->GetPixel(x, 1), Color(expected_red[x], 0, 0, 1))) << x;
}

TEST_F(IconManagerTest, AverageTakesTheMeanAroundEachSample) {
    Texture2D* out = QorvIconManager::ResizeTexture(Coordinates(4, 4), Mode::Average, 0.5f);
    // Half-size 1: target 0 covers source [0, 1), target 1 covers [1, 3).
    EXPECT_TRUE(Near(out->GetPixel(0, 0), Color(0, 0, 0, 1)));
    // Columns 1 and 2 have red 0.2 and 0.4, whose mean is 0.3; rows 1 and 2 give green the same
    // value in the next check.
    EXPECT_TRUE(Near(out->GetPixel(1, 0), Color(0.3f, 0, 0, 1)));
    EXPECT_TRUE(Near(out->GetPixel(1, 1), Color(0.3f, 0.3f, 0, 1)));
}

TEST_F(IconManagerTest, UnknownModeLeavesTransparentBlack) {
    // The value 7 matches no filter mode. The call still returns a texture instead of throwing,
    // but its pixels are left clear.
    Texture2D* out = QorvIconManager::ResizeTexture(Coordinates(2, 2), static_cast<Mode>(7), 1.0f);
    EXPECT_EQ(out->GetPixel(1, 1), Color::Clear());
}

TEST_F(IconManagerTest, BadSourcesAndScalesAreRefused) {
    Texture2D* source = Coordinates(4, 4);
    // The scale 0.1 is positive but is refused as well, because 4 * 0.1 = 0.4 rounds to a width of
    // 0.
    for (float scale : {0.0f, -1.0f, 0.1f})
        EXPECT_THROW(QorvIconManager::ResizeTexture(source, Mode::Nearest, scale),
                     std::invalid_argument)
            << scale;
    EXPECT_THROW(QorvIconManager::ResizeTexture(nullptr, Mode::Nearest, 1.0f),
                 std::invalid_argument);
    EXPECT_THROW(QorvIconManager::Rotate(nullptr, 0.0f), std::invalid_argument);
    Texture2D* sealed = Coordinates(2, 2);
    // The second argument gives up the CPU copy after the upload, so Rotate has no pixels to read
    // and must refuse.
    sealed->Apply(false, true);
    EXPECT_THROW(QorvIconManager::Rotate(sealed, 0.0f), std::invalid_argument);
    EXPECT_THROW(QorvIconManager::Resize(source, 0, 4), std::invalid_argument);
    // A successful Resize switches its source to point sampling, so the arguments have to be
    // checked before that switch.
    EXPECT_EQ(source->filterMode(), engine::FilterMode::Bilinear);  // untouched when refused
}

struct RotateCase {
    float angle;
    // Which source pixel output (i, j) of a 3 x 3 image shows.
    int (*source_x)(int i, int j);
    int (*source_y)(int i, int j);
};

class RotateTable : public IconManagerTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateTable, TurnsCounterClockwiseAboutTheCentre) {
    Texture2D* out = QorvIconManager::Rotate(Coordinates(3, 3), GetParam().angle);
    ASSERT_EQ(out->width(), 3);
    ASSERT_EQ(out->height(), 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int sx = GetParam().source_x(i, j);
            const int sy = GetParam().source_y(i, j);
            EXPECT_TRUE(Near(out->GetPixel(i, j), Color(sx * 0.2f, sy * 0.2f, 0, 1)))
                << "output " << i << "," << j;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Angles, RotateTable,
    ::testing::Values(
        RotateCase{0.0f, [](int i, int) { return i; }, [](int, int j) { return j; }},
        RotateCase{90.0f, [](int, int j) { return j; }, [](int i, int) { return 2 - i; }},
        RotateCase{180.0f, [](int i, int) { return 2 - i; }, [](int, int j) { return 2 - j; }},
        RotateCase{-90.0f, [](int, int j) { return 2 - j; }, [](int i, int) { return i; }}),
    [](const auto& info) { return rwtest::CaseName(info.param.angle, "degrees"); });

TEST_F(IconManagerTest, RotatedCornersFromOutsideAreTransparent) {
    // The output keeps the source size, so at 45 degrees its corners lie outside the turned image
    // and stay clear, while pixel (1, 1) near the centre is still covered.
    Texture2D* out = QorvIconManager::Rotate(Coordinates(4, 4), 45.0f);
    EXPECT_EQ(out->GetPixel(0, 0), Color::Clear());
    EXPECT_EQ(out->GetPixel(3, 3), Color::Clear());
    EXPECT_EQ(out->GetPixel(1, 1).a, 1.0f);
    // A quarter turn makes the 2 x 4 picture 4 wide and 2 high, yet the output stays 2 x 4: the
    // sides are cut off and the ends, including (0, 0), have no source.
    Texture2D* tall = QorvIconManager::Rotate(Coordinates(2, 4), 90.0f);
    EXPECT_EQ(tall->width(), 2);
    EXPECT_EQ(tall->height(), 4);
    EXPECT_EQ(tall->GetPixel(0, 0), Color::Clear());
}

TEST_F(IconManagerTest, RotXAndRotYTurnAPoint) {
    // Each function returns one coordinate of the turned point, so (1, 0) at 90 degrees becomes
    // (0, 1). The tolerance is needed because the cosine of 90 degrees in radians is not exactly
    // zero in floating point.
    EXPECT_NEAR(QorvIconManager::rot_x(90.0f, 1.0f, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(QorvIconManager::rot_y(90.0f, 1.0f, 0.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(QorvIconManager::rot_x(180.0f, 2.0f, 1.0f), -2.0f, 1e-6f);
    EXPECT_NEAR(QorvIconManager::rot_y(180.0f, 2.0f, 1.0f), -1.0f, 1e-6f);
}

TEST_F(IconManagerTest, GpuResizeUsesPointSamplingAndCleansUp) {
    Texture2D* source = Coordinates(2, 2);
    // An active target of the test's own shows whether Resize puts back what was active before it.
    engine::RenderTexture* previous = engine::RenderTexture::New(8, 8);
    engine::RenderTexture::SetActive(previous);

    Texture2D* out = QorvIconManager::Resize(source, 4, 4);
    ASSERT_EQ(out->width(), 4);
    // Doubling with point sampling repeats each source column twice, so x / 2 in integer division
    // gives 0, 0, 1, 1. Row 3 comes from source row 1, hence green 0.2.
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(Near(out->GetPixel(x, 3), Color((x / 2) * 0.2f, 0.2f, 0, 1))) << x;
    EXPECT_TRUE(Near(out->gpuPixels().Get(3, 0), Color(0.2f, 0, 0, 1)));
    // The filter change stays on the caller's texture after the call, unlike the active target,
    // which is restored, and the temporary targets, which are released.
    EXPECT_EQ(source->filterMode(), engine::FilterMode::Point);
    EXPECT_EQ(engine::RenderTexture::active(), previous);
    EXPECT_EQ(engine::Render::Module().temporaries().inUseCount(), 0u);
}

TEST_F(IconManagerTest, IconsAreCachedPerExactColourAndSize) {
    const Color red = Color::Red();
    Texture2D* icon = QorvIconManager::GetIcon(red, 2, 3);
    EXPECT_EQ(QorvIconManager::GetIcon(red, 2, 3), icon);
    EXPECT_EQ(icon->width(), 2);
    EXPECT_EQ(icon->height(), 3);
    EXPECT_EQ(icon->gpuPixels().Get(1, 2), red);

    // Arguments that a folded numeric key would confuse still get their own textures.
    Texture2D* tall = QorvIconManager::GetIcon(red, 1, 11);
    Texture2D* wide = QorvIconManager::GetIcon(red, 2, 1);
    EXPECT_NE(tall, wide);
    EXPECT_EQ(tall->height(), 11);
    EXPECT_EQ(wide->width(), 2);
    // Colours need the same care: weighting green by 100 and blue by 10 would turn both of these
    // into 0.1.
    EXPECT_NE(QorvIconManager::GetIcon(Color(0, 0, 0.01f, 1), 1, 1),
              QorvIconManager::GetIcon(Color(0, 0.001f, 0, 1), 1, 1));

    // Destroying the icon leaves a dead entry in the cache. The next request has to notice that
    // and make a new texture, and the last check shows that the new one has replaced the entry.
    engine::DestroyImmediate(icon);
    Texture2D* remade = QorvIconManager::GetIcon(red, 2, 3);
    ASSERT_NE(remade, nullptr);
    EXPECT_TRUE(remade->IsAlive());
    EXPECT_EQ(QorvIconManager::GetIcon(red, 2, 3), remade);
}

struct ColorCase {
    const char* text;
    Color expected;  // with a fallback of magenta-ish (0.5, 0, 0.5, 1)
};

class HtmlColorTable : public IconManagerTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(HtmlColorTable, ParsesOrFallsBack) {
    // This colour equals none of the parsed results, so a row that falls back cannot be mistaken
    // for one that parsed.
    const Color fallback(0.5f, 0, 0.5f, 1);
    EXPECT_TRUE(
        Near(QorvIconManager::GetColorFromHtml(GetParam().text, fallback), GetParam().expected));
}

// Eight digits add alpha, so a trailing 80 is 128/255, and three digits are shorthand, so #00F is
// full blue. Five digits form no valid length and give the fallback.
INSTANTIATE_TEST_SUITE_P(Texts, HtmlColorTable,
                         ::testing::Values(ColorCase{"#FF0000", Color::Red()},
                                           ColorCase{"#00ff0080", Color(0, 1, 0, 128 / 255.0f)},
                                           ColorCase{"#00F", Color::Blue()},
                                           ColorCase{"white", Color::White()},
                                           ColorCase{"not a colour", Color(0.5f, 0, 0.5f, 1)},
                                           ColorCase{"#12345", Color(0.5f, 0, 0.5f, 1)},
                                           ColorCase{"", Color(0.5f, 0, 0.5f, 1)}),
                         [](const auto& info) { return rwtest::SpelledName(info.param.text); });

TEST_F(IconManagerTest, HtmlIconsFallBackToOpaqueBlack) {
    EXPECT_EQ(QorvIconManager::GetColorFromHtml("nope"), Color::Black());
    Texture2D* icon = QorvIconManager::GetIconFromHtmlColorString("nope");
    EXPECT_EQ(icon->width(), 1);
    EXPECT_EQ(icon->height(), 1);
    EXPECT_EQ(icon->GetPixel(0, 0), Color::Black());
    // Icons made from colour text share the cache of GetIcon, under the colour after parsing or
    // fallback and a size of 1 x 1.
    EXPECT_EQ(icon, QorvIconManager::GetIcon(Color::Black(), 1, 1));
    EXPECT_EQ(QorvIconManager::GetIconFromHtmlColorString("nope", Color::Green())->GetPixel(0, 0),
              Color::Green());
    EXPECT_EQ(QorvIconManager::GetIconFromHtmlColorString("red"),
              QorvIconManager::GetIcon(Color::Red(), 1, 1));
}

class IconPathTest : public IconManagerTest {
protected:
    void SetUp() override {
        // The asset types must be registered before a load, or the "Texture2D" named in the JSON
        // would not be known.
        engine::RegisterRenderAssetTypes();
        saved_root_ = engine::Content::Root();
        std::filesystem::create_directories(root_ / "assets" / "Icons");
        std::ofstream(root_ / "assets" / "Icons" / "Coin.json")
            << R"({"type": "Texture2D", "width": 2, "height": 1, "color": "#FFD700"})";
        std::ofstream(root_ / "assets" / "Icons" / "Broken.json") << "{not json";
        engine::Content::SetRoot(root_.string());
    }
    // Runs before the members are destroyed, so the content root no longer points at the temporary
    // folder when folder_ goes away.
    void TearDown() override { engine::Content::SetRoot(saved_root_); }
    // Has to be declared before root_, whose initialiser reads its path; members are initialised
    // in order of declaration.
    rwtest::TempFolder folder_{"rw-icons"};
    const std::filesystem::path root_ = folder_.path();
    std::string saved_root_;
};

TEST_F(IconPathTest, LoadsOnceAndCachesTheTexture) {
    engine::Texture* coin = QorvIconManager::GetIconAtPath("Icons/Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->width(), 2);
    EXPECT_EQ(coin->name(), "Icons/Coin");
    EXPECT_EQ(QorvIconManager::GetIconAtPath("Icons/Coin"), coin);
}

TEST_F(IconPathTest, MissingOrBrokenResourcesKeepOneBlankTexture) {
    for (const char* path : {"Icons/Missing", "Icons/Broken"}) {
        // Clearing per path makes the count of one error belong to this path alone.
        log().Clear();
        engine::Texture* blank = QorvIconManager::GetIconAtPath(path);
        ASSERT_NE(blank, nullptr) << path;
        EXPECT_EQ(blank->width(), 1);
        EXPECT_EQ(blank->height(), 1);
        EXPECT_EQ(log().ErrorCount(), 1u) << path;
        EXPECT_EQ(QorvIconManager::GetIconAtPath(path), blank);
        EXPECT_EQ(log().ErrorCount(), 1u) << "a cached failure is not reloaded";
    }
}

}  // namespace
