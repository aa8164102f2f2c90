/*
 * Blits small textures of known colours into render targets and compares the pixels read back. A
 * blit samples what Apply last uploaded and leaves its destination active, so the order of
 * filling, applying and blitting decides the result. The later tests take targets from the
 * temporary pool and return them, using object identity, pool count, frame steps and the error log
 * to tell reuse from destruction.
 */
#include <gtest/gtest.h>

#include "engine/base/handle.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::Color;
using engine::FilterMode;
using engine::Graphics;
using engine::Ref;
using engine::RenderTexture;
using engine::Texture2D;
using engine::TextureFormat;
using rwtest::ColorNear;

class RenderTargetTest : public rwtest::RenderTest {
protected:
    // A 4 x 1 texture: red, green, blue, white, uploaded.
    Texture2D* Strip() {
        Texture2D* t = Texture2D::New(4, 1, TextureFormat::RGBA32, false);
        t->SetPixels({Color::Red(), Color::Green(), Color::Blue(), Color::White()});
        // Blit samples the uploaded copy, so without this step the strip would draw as clear
        // pixels.
        t->Apply();
        return t;
    }
    static std::vector<Color> Row(RenderTexture* target) {
        std::vector<Color> out;
        for (int x = 0; x < target->width(); ++x)
            out.push_back(target->colorBuffer().Get(x, 0));
        return out;
    }
};

TEST_F(RenderTargetTest, PointBlitTakesTheNearestSourcePixel) {
    Texture2D* strip = Strip();
    strip->SetFilterMode(FilterMode::Point);
    // Target pixel centres map to (x + 0.5) * 4 / 2, which is 1.0 and 3.0. Those are the left
    // edges of texels 1 and 3, so green and white are taken.
    RenderTexture* half = RenderTexture::New(2, 1, 0);
    Graphics::Blit(strip, half);
    EXPECT_EQ(Row(half), (std::vector<Color>{Color::Green(), Color::White()}));

    RenderTexture* twice = RenderTexture::New(8, 1, 0);
    Graphics::Blit(strip, twice);
    EXPECT_EQ(Row(twice),
              (std::vector<Color>{Color::Red(), Color::Red(), Color::Green(), Color::Green(),
                                  Color::Blue(), Color::Blue(), Color::White(), Color::White()}));
}

TEST_F(RenderTargetTest, BilinearBlitBlendsNeighboursAndClampsAtEdges) {
    Texture2D* ramp = Texture2D::New(2, 1, TextureFormat::RGBA32, false);
    ramp->SetPixels({Color::Black(), Color::White()});
    ramp->Apply();
    ramp->SetFilterMode(FilterMode::Bilinear);
    RenderTexture* target = RenderTexture::New(4, 1, 0);
    Graphics::Blit(ramp, target);
    const auto row = Row(target);
    // Centres map to (x + 0.5) * 2 / 4 - 0.5, giving -0.25, 0.25, 0.75 and 1.25 in texel units.
    // The inner two are the weights of white; the outer two clamp to pure black and pure white.
    const float expected[] = {0.0f, 0.25f, 0.75f, 1.0f};
    for (int x = 0; x < 4; ++x)
        EXPECT_TRUE(ColorNear(row[x], {expected[x], expected[x], expected[x], 1})) << x;
}

TEST_F(RenderTargetTest, BlitSeesOnlyAppliedPixelsAndActivatesItsTarget) {
    Texture2D* texture = Texture2D::New(2, 2, TextureFormat::RGBA32, false);
    texture->Fill(Color::Red());
    RenderTexture* target = RenderTexture::New(2, 2, 0);
    Graphics::Blit(texture, target);
    EXPECT_EQ(target->colorBuffer().Get(0, 0), Color::Clear());
    EXPECT_EQ(RenderTexture::active(), target);
    texture->Apply();
    Graphics::Blit(texture, target);
    EXPECT_EQ(target->colorBuffer().Get(1, 1), Color::Red());
}

TEST_F(RenderTargetTest, BlitWithoutDestinationDrawsTheScreen) {
    engine::Screen::SetResolution(3, 3);
    Texture2D* texture = Texture2D::New(1, 1, TextureFormat::RGBA32, false);
    texture->Fill(Color::Blue());
    texture->Apply();
    Graphics::Blit(texture, nullptr);
    EXPECT_EQ(render().screenPixels().Get(2, 2), Color::Blue());
    EXPECT_EQ(RenderTexture::active(), nullptr);
    // A null source is an error, while the null destination above just means the screen.
    Graphics::Blit(nullptr, nullptr);
    EXPECT_EQ(log().ErrorCount(), 1u);
}

TEST_F(RenderTargetTest, ResizeThroughATemporaryTargetRoundTrips) {
    // The CPU-side path a resize helper takes: blit into a temporary, read it back.
    Texture2D* strip = Strip();
    strip->SetFilterMode(FilterMode::Point);
    RenderTexture* temp = RenderTexture::GetTemporary(2, 1);
    RenderTexture::SetActive(temp);
    Graphics::Blit(strip, temp);
    Texture2D* out = Texture2D::New(2, 1, TextureFormat::RGBA32, false);
    // ReadPixels copies from the active target, so it has to run before the active target is reset
    // and the temporary goes back to the pool.
    out->ReadPixels(engine::Rect(0, 0, 2, 1), 0, 0);
    out->Apply();
    RenderTexture::SetActive(nullptr);
    RenderTexture::ReleaseTemporary(temp);
    EXPECT_EQ(out->GetPixels(), (std::vector<Color>{Color::Green(), Color::White()}));
}

TEST_F(RenderTargetTest, TemporariesAreReusedBySizeDepthAndFormat) {
    RenderTexture* a = RenderTexture::GetTemporary(64, 64);
    EXPECT_TRUE(a->isTemporary());
    RenderTexture* in_use_twin = RenderTexture::GetTemporary(64, 64);
    EXPECT_NE(in_use_twin, a);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(64, 64), a);
    RenderTexture::ReleaseTemporary(a);
    // The released target waits in the pool while requests differing in width, depth or format
    // pass it by; the matching request below then still finds it.
    EXPECT_NE(RenderTexture::GetTemporary(32, 64), a);
    EXPECT_NE(RenderTexture::GetTemporary(64, 64, 24), a);
    EXPECT_NE(RenderTexture::GetTemporary(64, 64, 0, engine::RenderTextureFormat::ARGBFloat), a);
    EXPECT_EQ(RenderTexture::GetTemporary(64, 64), a);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(RenderTargetTest, WrongReleasesAreLoggedAndIgnored) {
    RenderTexture* temp = RenderTexture::GetTemporary(8, 8);
    RenderTexture::ReleaseTemporary(temp);
    RenderTexture::ReleaseTemporary(temp);
    RenderTexture plain(8, 8);
    RenderTexture::ReleaseTemporary(&plain);
    RenderTexture::ReleaseTemporary(nullptr);
    // One error each for the second release, the target that did not come from GetTemporary, and
    // null. The pool count of one shows that the double release did not enter the target twice,
    // which could hand it to two callers.
    EXPECT_EQ(log().ErrorCount(), 3u);
    EXPECT_EQ(render().temporaries().pooledCount(), 1u);
}

TEST_F(RenderTargetTest, UnusedTemporariesAreDestroyedAfterTheirLifetime) {
    RenderTexture* temp = RenderTexture::GetTemporary(16, 16);
    const Ref<RenderTexture> ref(temp);
    RenderTexture::ReleaseTemporary(temp);
    Frames(RenderTexture::kTemporaryLifetimeFrames - 1);
    ASSERT_TRUE(ref);
    EXPECT_EQ(RenderTexture::GetTemporary(16, 16), temp);  // reuse restarts the clock
    RenderTexture::ReleaseTemporary(temp);
    // The count starts again at the second release, so the target survives until one frame short
    // of its lifetime.
    Frames(RenderTexture::kTemporaryLifetimeFrames - 1);
    EXPECT_TRUE(ref);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(render().temporaries().pooledCount(), 0u);
    EXPECT_NE(RenderTexture::GetTemporary(16, 16), nullptr);
}

TEST_F(RenderTargetTest, ReleaseFreesTheBufferAndCreateStartsClear) {
    RenderTexture target(2, 2, 16);
    EXPECT_FALSE(target.IsCreated());
    target.colorBuffer().Fill(Color::Red());
    EXPECT_TRUE(target.IsCreated());
    target.Release();
    EXPECT_FALSE(target.IsCreated());
    // Reading the buffer creates it anew, so the red written before the release must be gone.
    EXPECT_EQ(target.colorBuffer().Get(0, 0), Color::Clear());
}

}  // namespace
