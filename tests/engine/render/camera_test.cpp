/*
 * Checks what cameras put on the screen or into a target texture, how they map points between
 * world and screen, and how screen capture and resolution changes behave. The tests build cameras
 * and sprites as scene objects, advance the engine with Frame and then compare single pixels. The
 * fixture starts with an 8 x 6 screen, though some tests replace it with a 4 x 4 one so that a
 * world unit equals a pixel. Order matters: scene changes show only after another Frame or an
 * explicit Render, and drawing may stay queued until pixels are needed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::Camera;
using engine::CameraClearFlags;
using engine::Color;
using engine::Object;
using engine::RenderTexture;
using engine::Screen;
using engine::Texture2D;
using rwtest::ColorNear;

class CameraTest : public rwtest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The expected pixels come from this size: (7, 5) is the last pixel and (4, 3) the centre.
        Screen::SetResolution(8, 6);
    }
    // Clearing to a solid colour lets a camera leave a known result with nothing in the scene to
    // draw, so tests can tell cameras apart by their background alone.
    Camera* MakeCamera(const char* name, Color background, float depth = 0) {
        Object* o = Object::Create(name);
        auto* camera = o->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(background);
        camera->SetDepth(depth);
        return camera;
    }
    Color ScreenAt(int x, int y) { return render().screenPixels().Get(x, y); }
};

TEST_F(CameraTest, ScreenIsBlackWithoutCamerasAndTakesTheCameraBackground) {
    // The red fill proves that Frame itself blackens the screen when there is no camera, instead
    // of the pixels merely having started out black.
    render().screenPixels().Fill(Color::Red());
    Frame();
    EXPECT_EQ(ScreenAt(0, 0), Color::Black());
    MakeCamera("Main", Color::Blue());
    Frame();
    EXPECT_EQ(ScreenAt(7, 5), Color::Blue());
}

TEST_F(CameraTest, CamerasRenderInDepthOrderAndViewportRectsClipTheClear) {
    // Depth decides the order, not the names or the creation order: -1 renders first and 5 last,
    // so red ends up over green where the two overlap.
    Camera* back = MakeCamera("Back", Color::Red(), 5);
    Camera* front = MakeCamera("Front", Color::Green(), -1);
    // The rect is a fraction of the screen: x starts at 0.5 * 8 = 4, so pixel 6 lies inside it and
    // pixel 1 outside.
    back->SetRect({0.5f, 0, 0.5f, 1});  // the right half
    Frame();
    EXPECT_EQ(ScreenAt(1, 1), Color::Green());
    EXPECT_EQ(ScreenAt(6, 1), Color::Red());
    // The list is sorted by ascending depth, the same order in which the cameras render.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{front, back}));
    // Pixel (1, 1) lies outside the other camera's rect, so with no clear here nothing writes it.
    // Black rather than last frame's green shows that the screen starts afresh each frame.
    front->SetClearFlags(CameraClearFlags::Nothing);
    Frame();
    EXPECT_EQ(ScreenAt(1, 1), Color::Black());
}

TEST_F(CameraTest, TargetTextureReceivesTheRenderAndDisabledCamerasRenderOnlyOnDemand) {
    Camera* camera = MakeCamera("Shot", Color::Green());
    RenderTexture* target = RenderTexture::New(4, 2, 24);
    camera->SetTargetTexture(target);
    camera->SetEnabled(false);
    // A disabled camera is skipped by the frame loop, so the target keeps the clear colour it was
    // created with.
    Frame();
    EXPECT_EQ(camera->renderCount(), 0);
    EXPECT_EQ(target->colorBuffer().Get(0, 0), Color::Clear());
    // An explicit Render works even while the camera is disabled, and it writes to the target
    // only, which is why the screen stays black below.
    camera->Render();
    EXPECT_EQ(camera->renderCount(), 1);
    EXPECT_EQ(target->colorBuffer().Get(3, 1), Color::Green());
    EXPECT_EQ(ScreenAt(0, 0), Color::Black());
    // The pixel size follows the target texture, 4 wide, and not the screen, which is 8 wide.
    EXPECT_EQ(camera->pixelWidth(), 4);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created first and left untagged, so that picking the first camera without looking at its tag
    // would fail the test.
    Camera* untagged = MakeCamera("Other", Color::Red());
    Camera* first = MakeCamera("First", Color::Red());
    Camera* second = MakeCamera("Second", Color::Red());
    first->gameObject().SetTag("MainCamera");
    second->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    // The lookup takes the enabled state into account at the time of the call; no Frame is needed
    // before the second camera takes over.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    (void)untagged;
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    for (bool ortho : {false, true}) {
        Camera* camera = MakeCamera(ortho ? "Ortho" : "Persp", Color::Black());
        camera->SetOrthographic(ortho);
        camera->transform().SetPosition({1, 2, -10});
        const glm::vec3 world{2.5f, 1.0f, 3.0f};
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        // The z of a screen point is the distance in front of the camera in world units: 3 - (-10)
        // = 13. ScreenToWorldPoint needs that depth to find the way back, in both projections.
        EXPECT_FLOAT_EQ(screen.z, 13.0f);
        const glm::vec3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, world.x, 1e-4f);
        EXPECT_NEAR(back.y, world.y, 1e-4f);
        EXPECT_NEAR(back.z, world.z, 1e-4f);
        // A point straight ahead lands in the middle of the screen.
        const glm::vec3 centre = camera->WorldToScreenPoint({1, 2, 0});
        // Half of the 8 x 6 screen is (4, 3). The point shares the camera's x and y, so the
        // projection type makes no difference.
        EXPECT_NEAR(centre.x, 4.0f, 1e-4f);
        EXPECT_NEAR(centre.y, 3.0f, 1e-4f);
    }
}

TEST_F(CameraTest, OrthographicCameraDrawsSpritesBlendedAndSorted) {
    Screen::SetResolution(4, 4);
    Camera* camera = MakeCamera("Main", Color::Black());
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(2);  // 4 units tall: one unit per pixel
    camera->transform().SetPosition({0, 0, -10});

    Texture2D* texture = Texture2D::New(2, 2, engine::TextureFormat::RGBA32, false);
    // Point filtering keeps neighbouring texels from mixing, which the exact colour comparisons
    // below depend on.
    texture->SetFilterMode(engine::FilterMode::Point);
    // Pixels are listed row by row from the bottom, so red and green form the lower row and blue
    // and white the upper one. World (0, 0) is the middle of the 4 x 4 screen, so red lands on
    // pixel (2, 2).
    texture->SetPixels({Color::Red(), Color::Green(), Color::Blue(), Color::White()});
    texture->Apply();
    // 2 x 2 pixels at 1 px/unit, pivot at the bottom-left corner: covers screen pixels 2..3.
    auto* sprite = engine::Sprite::New(texture, {0, 0, 2, 2}, {0, 0}, 1.0f);
    auto* renderer = Object::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    Frame();
    EXPECT_EQ(ScreenAt(2, 2), Color::Red());
    EXPECT_EQ(ScreenAt(3, 2), Color::Green());
    EXPECT_EQ(ScreenAt(2, 3), Color::Blue());
    EXPECT_EQ(ScreenAt(3, 3), Color::White());
    EXPECT_EQ(ScreenAt(1, 1), Color::Black());

    // Flipping mirrors the image inside the area the sprite already covers. It does not swing the
    // sprite round its bottom-left pivot, which would move it to columns 0 and 1. Green is now at
    // (2, 2) and red at (3, 2).
    renderer->SetFlipX(true);
    Frame();
    EXPECT_EQ(ScreenAt(2, 2), Color::Green());

    // A half-transparent white square in front (higher sorting order) over the red pixel.
    Texture2D* white = Texture2D::New(1, 1, engine::TextureFormat::RGBA32, false);
    white->Fill({1, 1, 1, 0.5f});
    white->Apply();
    auto* overlay = Object::Create("Overlay")->AddComponent<engine::SpriteRenderer>();
    overlay->SetSprite(engine::Sprite::New(white, {0, 0, 1, 1}, {0, 0}, 1.0f));
    overlay->SetSortingOrder(1);
    overlay->transform().SetPosition({1, 0, 0});  // screen pixel (3, 2)
    Frame();
    // Blending gives 0.5 * white + 0.5 * red = (1, 0.5, 0.5). One half has no exact 8-bit value,
    // hence the tolerance.
    EXPECT_TRUE(ColorNear(ScreenAt(3, 2), {1, 0.5f, 0.5f, 1}, 2 * rwtest::kByte));
    overlay->gameObject().SetLayer(5);
    // The mask has one bit per layer. Clearing bit 5 hides only the overlay's layer, so the red
    // pixel beneath it shows unblended again.
    camera->SetCullingMask(~(1u << 5));
    Frame();
    EXPECT_EQ(ScreenAt(3, 2), Color::Red());
}

TEST_F(CameraTest, SpriteDrawsShowTheTextureAsRenderedAndUnseenFramesAreDropped) {
    Screen::SetResolution(4, 4);
    Camera* camera = MakeCamera("Main", Color::Black());
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(2);
    camera->transform().SetPosition({0, 0, -10});
    Texture2D* texture = Texture2D::New(1, 1, engine::TextureFormat::RGBA32, false);
    texture->Fill(Color::Red());
    texture->Apply();
    auto* renderer = Object::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::Sprite::New(texture, {0, 0, 1, 1}, {0, 0}, 1.0f));
    Frame();
    // No pixel is read between the two frames, so the first one's drawing is never needed.
    Frame();
    EXPECT_EQ(render().screenSurface().queuedCount(), 1u);  // the first frame's draw was dropped
    texture->Fill(Color::Blue());
    texture->Apply();
    // The texture turned blue after the frame was drawn, but the frame must still show it as it
    // was then. The queued draw has run by the time this pixel is read, so the queue is empty
    // afterwards.
    EXPECT_EQ(ScreenAt(2, 2), Color::Red());
    EXPECT_EQ(render().screenSurface().queuedCount(), 0u);
    Frame();
    EXPECT_EQ(ScreenAt(2, 2), Color::Blue());
}

TEST_F(CameraTest, CaptureAtEndOfFrameDeliversTheFinishedFrameOnce) {
    Camera* camera = MakeCamera("Main", Color::Red());
    std::vector<Texture2D*> captures;
    // The request only registers the callback. It runs during the next Frame, so the captured
    // vector has to live until then.
    engine::ScreenCapture::CaptureAtEndOfFrame([&](Texture2D* t) { captures.push_back(t); });
    EXPECT_TRUE(captures.empty());
    camera->SetBackgroundColor(Color::Green());  // this frame's render is what gets captured
    Frame();
    ASSERT_EQ(captures.size(), 1u);
    Texture2D* shot = captures[0];
    EXPECT_EQ(shot->width(), 8);
    EXPECT_EQ(shot->height(), 6);
    // The capture can be read through both GetPixel and gpuPixels, so both copies of the pixels
    // must be filled.
    EXPECT_EQ(shot->GetPixel(4, 3), Color::Green());
    EXPECT_EQ(shot->gpuPixels().Get(0, 0), Color::Green());
    // A request is served once; a further capture needs a new call.
    Frame();
    EXPECT_EQ(captures.size(), 1u);

    const engine::Ref<Texture2D> ref(shot);
    // The receiver can destroy the captured texture like any other object, and the Ref reads as
    // empty after the following frame.
    engine::Destroy(shot);
    Frame();
    EXPECT_FALSE(ref);
}

TEST_F(CameraTest, ThrowingCaptureCallbackIsLoggedAndOthersStillRun) {
    int delivered = 0;
    // Registered first on purpose: the second callback is reached only if the exception is caught
    // for each callback separately.
    engine::ScreenCapture::CaptureAtEndOfFrame([](Texture2D*) { throw std::runtime_error("x"); });
    engine::ScreenCapture::CaptureAtEndOfFrame([&](Texture2D*) { ++delivered; });
    Frame();
    EXPECT_EQ(delivered, 1);
    EXPECT_EQ(log().ErrorCount(), 1u);
}

TEST_F(CameraTest, SetResolutionValidatesAndResetsTheScreen) {
    Screen::SetResolution(1080, 1920, false);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_FALSE(Screen::fullScreen());
    // A zero width is refused with one logged error, and the previous size stays in force.
    Screen::SetResolution(0, 100);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(log().ErrorCount(), 1u);
    Screen::SetDpi(326);
    EXPECT_FLOAT_EQ(Screen::dpi(), 326);
}

}  // namespace
