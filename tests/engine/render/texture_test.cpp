/*
 * Exercises pixel access on textures: single pixels, blocks, format conversion, reads from the
 * active render target, and the rules for bad sizes and lifetimes. Writes go to a CPU copy that
 * Apply uploads, and that copy can be given up afterwards. Misuse of pixel access is logged rather
 * than thrown, so the tests check both the unchanged pixels and the number of errors, while
 * impossible sizes throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/handle.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::RenderTexture;
using engine::Texture2D;
using engine::TextureFormat;
using rwtest::ColorNear;

class TextureTest : public rwtest::RenderTest {};

TEST_F(TextureTest, SetPixelIsReadBackBottomRowFirst) {
    Texture2D texture(3, 2, TextureFormat::RGBA32, false);
    texture.SetPixel(0, 0, Color::Red());
    texture.SetPixel(2, 1, Color::Blue());
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Red());
    EXPECT_EQ(texture.GetPixel(2, 1), Color::Blue());
    EXPECT_EQ(texture.GetPixel(1, 0), Color::Clear());
    // Pixels are stored row by row from the bottom at y * width + x, so (2, 1) is at 1 * 3 + 2 =
    // 5.
    const std::vector<Color> all = texture.GetPixels();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0], Color::Red());   // (0, 0)
    EXPECT_EQ(all[5], Color::Blue());  // (2, 1): last of the top row
}

TEST_F(TextureTest, OutsideReadsClampAndOutsideWritesAreIgnored) {
    Texture2D texture(2, 2, TextureFormat::RGBA32, false);
    texture.SetPixel(1, 1, Color::Green());
    texture.SetPixel(5, 5, Color::Red());
    // (7, 9) clamps to (1, 1). Green there also shows that the write to (5, 5) was dropped and not
    // clamped onto the same corner.
    EXPECT_EQ(texture.GetPixel(7, 9), Color::Green());
    EXPECT_EQ(texture.GetPixel(-3, 0), Color::Clear());
    EXPECT_EQ(texture.GetPixels().size(), 4u);
}

TEST_F(TextureTest, SetPixelsRoundTripsAndRejectsTheWrongCount) {
    Texture2D texture(2, 2, TextureFormat::RGBA32, false);
    const std::vector<Color> colors{Color::Red(), Color::Green(), Color::Blue(), Color::White()};
    texture.SetPixels(colors);
    EXPECT_EQ(texture.GetPixels(), colors);

    texture.SetPixels({Color::Black()});
    EXPECT_EQ(texture.GetPixels(), colors);
    EXPECT_EQ(log().ErrorCount(), 1u);

    // The arguments are x, y, width and height, so this blackens the right column and leaves the
    // left one.
    texture.SetPixels(1, 0, 1, 2, {Color::Black(), Color::Black()});
    EXPECT_EQ(texture.GetPixels(0, 0, 2, 1), (std::vector<Color>{Color::Red(), Color::Black()}));
    // A 2 x 2 block starting at (1, 1) runs past the edge; block reads do not clamp but return
    // nothing and log an error.
    EXPECT_TRUE(texture.GetPixels(1, 1, 2, 2).empty());
    EXPECT_EQ(log().ErrorCount(), 2u);
}

// One write and the value read back after storage. Byte formats clamp to 0..1 and round to the
// nearest step: 0.5 * 255 = 127.5 becomes 128 and 0.25 * 255 = 63.75 becomes 64. Channels a format
// lacks read as fixed values, such as alpha 1 for RGB24 and white for the colour of Alpha8.
struct FormatCase {
    const char* name;
    TextureFormat format;
    Color written;
    Color expected;
};

class TextureFormats : public TextureTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TextureFormats, StoresWhatTheFormatHolds) {
    const FormatCase& c = GetParam();
    Texture2D texture(1, 1, c.format, false);
    texture.SetPixel(0, 0, c.written);
    // The tolerance is far below one 8-bit step, so rounding to the wrong neighbour fails.
    EXPECT_TRUE(ColorNear(texture.GetPixel(0, 0), c.expected, 1e-6f));
}

INSTANTIATE_TEST_SUITE_P(
    All, TextureFormats,
    ::testing::Values(
        FormatCase{"RGBA32",
                   TextureFormat::RGBA32,
                   {1, 0.5f, 0, 0.25f},
                   {1, 128 / 255.0f, 0, 64 / 255.0f}},
        FormatCase{"RGB24", TextureFormat::RGB24, {1, 0.5f, 0, 0.25f}, {1, 128 / 255.0f, 0, 1}},
        FormatCase{"R8", TextureFormat::R8, {0.5f, 0.7f, 0.9f, 0.1f}, {128 / 255.0f, 0, 0, 1}},
        FormatCase{
            "Alpha8", TextureFormat::Alpha8, {0.2f, 0.2f, 0.2f, 0.25f}, {1, 1, 1, 64 / 255.0f}},
        FormatCase{"RGBAFloatKeepsRange",
                   TextureFormat::RGBAFloat,
                   {2, -1, 0.5f, 0.25f},
                   {2, -1, 0.5f, 0.25f}},
        FormatCase{
            "ByteFormatsClamp", TextureFormat::RGBA32, {2, -1, 0.5f, 1}, {1, 0, 128 / 255.0f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureTest, ReadPixelsConvertsToTheDestinationFormat) {
    RenderTexture target(2, 1, 0, engine::RenderTextureFormat::ARGB32);
    target.colorBuffer().Set(0, 0, {1, 0, 0, 0.5f});
    target.colorBuffer().Set(1, 0, {0, 1, 0, 0.25f});
    RenderTexture::SetActive(&target);
    Texture2D opaque(2, 1, TextureFormat::RGB24, false);
    opaque.ReadPixels(Rect(0, 0, 2, 1), 0, 0);
    EXPECT_EQ(opaque.GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(opaque.GetPixel(1, 0), Color(0, 1, 0, 1));
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(TextureTest, ReadPixelsOutsideTheTargetSkipsThatPartWithOneError) {
    RenderTexture target(2, 2, 0);
    target.colorBuffer().Fill(Color::Blue());
    RenderTexture::SetActive(&target);
    Texture2D texture(2, 2, TextureFormat::RGBA32, false);
    // The rectangle covers columns 1 and 2 but the target ends at column 1. Source column 1 lands
    // in column 0, column 1 of the texture stays as it was, and the whole call logs a single
    // error.
    texture.ReadPixels(Rect(1, 0, 2, 2), 0, 0);
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Blue());
    EXPECT_EQ(texture.GetPixel(1, 0), Color::Clear());
    EXPECT_EQ(log().ErrorCount(), 1u);
}

TEST_F(TextureTest, ReadPixelsWithNoActiveTargetReadsTheScreen) {
    engine::Screen::SetResolution(4, 4);
    render().screenPixels().Fill(Color::Green());
    RenderTexture::SetActive(nullptr);
    Texture2D texture(4, 4, TextureFormat::RGB24, false);
    texture.ReadPixels(Rect(0, 0, 4, 4), 0, 0);
    EXPECT_EQ(texture.GetPixel(3, 3), Color::Green());
}

TEST_F(TextureTest, NonReadableTextureRefusesPixelAccess) {
    Texture2D texture(2, 2, TextureFormat::RGBA32, false);
    texture.Fill(Color::Red());
    // The second argument drops CPU access after the upload; the read and the write below then log
    // one error each.
    texture.Apply(false, true);
    EXPECT_FALSE(texture.isReadable());
    EXPECT_EQ(texture.GetPixel(0, 0), Color::Clear());
    texture.SetPixel(0, 0, Color::Blue());
    EXPECT_EQ(log().ErrorCount(), 2u);
    // The uploaded copy is intact.
    EXPECT_EQ(texture.gpuPixels().Get(1, 1), Color::Red());
}

TEST_F(TextureTest, InvalidSizesThrow) {
    EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
    EXPECT_THROW(Texture2D(4, -1), std::invalid_argument);
    EXPECT_THROW(RenderTexture(4, 4, 8), std::invalid_argument);
    EXPECT_THROW(RenderTexture::GetTemporary(0, 4), std::invalid_argument);
}

TEST_F(TextureTest, MipChainReportsLevelCount) {
    // The longer side is halved, rounding down, until it reaches 1: 256 takes nine levels, and 5,
    // 2, 1 makes three.
    EXPECT_EQ(Texture2D(256, 64).mipmapCount(), 9);
    EXPECT_EQ(Texture2D(5, 3).mipmapCount(), 3);
    EXPECT_EQ(Texture2D(256, 64, TextureFormat::RGBA32, false).mipmapCount(), 1);
}

TEST_F(TextureTest, RuntimeTexturesAreFreedAtTheEndOfTheFrameTheyAreDestroyedIn) {
    // Counts are compared with this starting value, so assets the module may already own do not
    // matter.
    const size_t before = render().ownedAssetCount();
    Texture2D* texture = Texture2D::New(2, 2);
    const engine::Ref<Texture2D> ref(texture);
    EXPECT_EQ(render().ownedAssetCount(), before + 1);
    engine::Destroy(texture);
    EXPECT_TRUE(ref);  // deferred to the destroy phase
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(render().ownedAssetCount(), before);
}

}  // namespace
