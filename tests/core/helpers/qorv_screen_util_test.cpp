/*
 * Checks screen and camera captures, the clearing of a transform's children, and two components
 * that act when their object starts. These operations finish during a later frame, so the tests
 * follow one pattern: make the request, check that nothing has happened yet where that matters,
 * step frames, then inspect the result. Captures arrive through a callback that stores them in the
 * fixture. An engine::Ref reads as false once its object is destroyed, which is how the tests
 * observe clean-up.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/helpers/qorv_destroy_on_start.h"
#include "core/helpers/qorv_disable_on_start.h"
#include "core/helpers/qorv_screen_util.h"
#include "core/helpers/qorv_transform_ex.h"
#include "engine/base/object.h"
#include "engine/base/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Color;
using engine::Texture2D;
using namespace Qorv::QorvCore::Scripts::QorvUtilities;

class SceneTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        world().SetBuildList({"Main"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
        world().Boot({});
    }

    engine::Camera* MakeCamera(const Color& background) {
        engine::Object* object = engine::Object::Create("Camera");
        auto* camera = object->AddComponent<engine::Camera>();
        // With a solid clear and nothing else in the scene, the whole picture has the background
        // colour, so a single pixel is enough to recognise the camera's image.
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(background);
        return camera;
    }

    // Every texture delivered to a callback, in order.
    QorvScreenUtil::TextureCallback Collect() {
        // The callback keeps a pointer to the fixture, so a capture has to be delivered while the
        // test is still running.
        return [this](Texture2D* t) { delivered.push_back(t); };
    }
    std::vector<engine::Ref<Texture2D>> delivered;
};

struct ShotCase {
    int max_size;
    int expected_width, expected_height;
};

class ScreenshotSizeTable : public SceneTest, public ::testing::WithParamInterface<ShotCase> {};

// The longer side is brought down to the limit: 1080 x 1920 with a limit of 512 becomes 288 x 512.
// A limit of 0 means full size, and one at or above the longer side leaves the capture as it is,
// since it is never enlarged.
TEST_P(ScreenshotSizeTable, DeliversTheFinishedFrameScaledToFit) {
    MakeCamera(Color::Red());
    QorvScreenUtil::TakeScreenshot(GetParam().max_size, Collect());
    EXPECT_TRUE(delivered.empty()) << "the capture waits for the end of the frame";
    Frame();
    ASSERT_EQ(delivered.size(), 1u);
    Texture2D* shot = delivered[0].get();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), GetParam().expected_width);
    EXPECT_EQ(shot->height(), GetParam().expected_height);
    EXPECT_EQ(shot->GetPixel(shot->width() / 2, shot->height() / 2), Color::Red());
    // Further frames must not deliver again: one request gives one callback.
    Frames(2);
    EXPECT_EQ(delivered.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(MaxSizes, ScreenshotSizeTable,
                         ::testing::Values(ShotCase{512, 288, 512}, ShotCase{0, 1080, 1920},
                                           ShotCase{4096, 1080, 1920}, ShotCase{1920, 1080, 1920}),
                         [](const auto& info) {
                             return rwtest::CaseName("max", info.param.max_size);
                         });

TEST_F(SceneTest, FullCaptureIsRgbWithoutAlphaAndTheOneCallbackForm) {
    engine::Screen::SetResolution(40, 20);
    // The background alpha of 0.25 must not reach the result; a format without alpha reads back as
    // 1.
    MakeCamera(Color(0, 0, 1, 0.25f));
    QorvScreenUtil::TakeScreenshot(Collect());
    Frame();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->format(), engine::TextureFormat::RGB24);
    EXPECT_EQ(delivered[0]->width(), 40);
    EXPECT_EQ(delivered[0]->GetPixel(0, 0).a, 1.0f);
}

TEST_F(SceneTest, ScaledCaptureDropsTheFullSizeOne) {
    engine::Screen::SetResolution(40, 20);
    MakeCamera(Color::Green());
    // Rendering one frame before counting keeps what the first render may create out of the
    // difference.
    Frame();
    const size_t before = engine::Render::Module().ownedAssetCount();
    QorvScreenUtil::TakeScreenshot(10, Collect());
    // The capture arrives in the first frame; the second leaves time for a deferred destroy of the
    // full-size texture. Only the 10 x 5 copy may then remain, hence one extra asset.
    Frames(2);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->width(), 10);
    EXPECT_EQ(delivered[0]->height(), 5);
    EXPECT_EQ(engine::Render::Module().ownedAssetCount(), before + 1);
}

TEST_F(SceneTest, ScaleThatLeavesNoPixelsKeepsTheFullCapture) {
    // The scale is 1/400, which would make the width 2/400 of a pixel and round it to 0. The full
    // capture is delivered with a warning, so the caller still gets a picture.
    engine::Screen::SetResolution(2, 400);
    MakeCamera(Color::Green());
    QorvScreenUtil::TakeScreenshot(1, Collect());
    Frame();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->width(), 2);
    EXPECT_EQ(delivered[0]->height(), 400);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "full-size capture"));
}

TEST_F(SceneTest, ScreenshotWithoutCallbackIsRefused) {
    EXPECT_TRUE(QorvScreenUtil::TakeScreenshot(0, nullptr).empty());
    EXPECT_EQ(QorvScreenUtil::TakeScreenshot(MakeCamera(Color::Red()), nullptr), nullptr);
    EXPECT_EQ(log().ErrorCount(), 2u);
    // Running a frame shows that neither refused request left a capture behind that would call the
    // null callback.
    Frame();
}

TEST_F(SceneTest, CameraCaptureRunsOnceAndGivesTheCameraItsTargetBack) {
    engine::Screen::SetResolution(64, 32);
    engine::Camera* camera = MakeCamera(Color::Green());
    // Its 16 x 16 size differs from the screen's 64 x 32, so the size checks below show that the
    // capture follows the screen and not the camera's own target.
    engine::RenderTexture* own = engine::RenderTexture::New(16, 16);
    camera->SetTargetTexture(own);
    engine::RenderTexture* active = engine::RenderTexture::New(8, 8);
    engine::RenderTexture::SetActive(active);

    // The returned object carries the pending capture and destroys itself once that is done, so a
    // caller should hold it by Ref and not by plain pointer.
    engine::Ref<engine::Object> holder = QorvScreenUtil::TakeScreenshot(camera, Collect());
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->name(), "VqScreenshot");
    Frame();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0]->width(), 64);
    EXPECT_EQ(delivered[0]->height(), 32);
    EXPECT_EQ(delivered[0]->format(), engine::TextureFormat::RGB24);
    EXPECT_EQ(delivered[0]->GetPixel(10, 10), Color::Green());
    // Reading the last pixel of the GPU copy shows that the capture was uploaded and not only
    // filled on the CPU side.
    EXPECT_EQ(delivered[0]->gpuPixels().Get(63, 31), Color::Green());
    EXPECT_EQ(camera->targetTexture(), own);
    EXPECT_EQ(engine::RenderTexture::active(), active);
    EXPECT_FALSE(holder);
    Frames(3);
    EXPECT_EQ(delivered.size(), 1u);
}

TEST_F(SceneTest, CameraGoneBeforeTheCaptureLogsAndCleansUp) {
    engine::Camera* camera = MakeCamera(Color::Green());
    engine::Ref<engine::Object> holder = QorvScreenUtil::TakeScreenshot(camera, Collect());
    // The camera is destroyed between request and capture. The pending capture has to notice this,
    // log one error and remove its holder without calling back.
    engine::DestroyImmediate(&camera->gameObject());
    Frame();
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_FALSE(holder);
}

TEST_F(SceneTest, ClearDestroysEveryChildAtTheDestroyPhase) {
    engine::Object* parent = engine::Object::Create("Parent");
    std::vector<engine::Ref<engine::Object>> children;
    for (int i = 0; i < 3; ++i) {
        engine::Object* child = engine::Object::Create("Child" + std::to_string(i));
        child->transform().SetParent(&parent->transform(), false);
        children.emplace_back(child);
    }
    engine::Ref<engine::Object> grandchild = engine::Object::Create("Grandchild");
    grandchild->transform().SetParent(&children[0]->transform(), false);

    EXPECT_EQ(&QorvTransformEx::Clear(parent->transform()), &parent->transform());
    // Clear only marks the children, so they still count until the frame's destroy phase. Code
    // that adds new children right after Clear will see old and new together for the rest of that
    // frame.
    EXPECT_EQ(parent->transform().childCount(), 3u);
    Frame();
    EXPECT_EQ(parent->transform().childCount(), 0u);
    for (const auto& child : children)
        EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
    // Clearing a parent without children is allowed and returns the same transform, so calls can
    // be chained in either case.
    EXPECT_EQ(&QorvTransformEx::Clear(parent->transform()), &parent->transform());
}

TEST_F(SceneTest, DestroyOnStartRemovesTheObjectWhenItActivates) {
    engine::Ref<engine::Object> placed = engine::Object::Create("EditorOnly");
    placed->AddComponent<QorvDestroyOnStart>();
    engine::Ref<engine::Object> dormant = engine::Object::Create("Dormant");
    // It is made inactive before the component is added, so the component has no chance to start.
    // It survives the first frame and is removed only in the frame after it becomes active.
    dormant->SetActive(false);
    dormant->AddComponent<QorvDestroyOnStart>();
    Frame();
    EXPECT_FALSE(placed);
    ASSERT_TRUE(dormant);
    dormant->SetActive(true);
    Frame();
    EXPECT_FALSE(dormant);
}

TEST_F(SceneTest, DisableOnStartDeactivatesOnceAtStart) {
    engine::Ref<engine::Object> placed = engine::Object::Create("Hidden");
    placed->AddComponent<QorvDisableOnStart>();
    EXPECT_TRUE(placed->activeSelf());
    Frame();
    ASSERT_TRUE(placed);
    EXPECT_FALSE(placed->activeSelf());
    // Start runs once in a component's life, so switching the object on again is lasting and it
    // stays active through later frames.
    placed->SetActive(true);
    Frames(2);
    EXPECT_TRUE(placed->activeSelf());
}

}  // namespace
