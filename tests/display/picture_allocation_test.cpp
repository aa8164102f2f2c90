// Painting a frame allocates nothing once the painter's buffers have grown to the scene: every
// kind of thing it draws is in the scene, and global operator new is counted while it paints
// (tests/support/allocation_counter.h).
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/display/picture_fixture.h"
#include "tests/support/allocation_counter.h"

namespace displaytest {
namespace {

// Builds one scene of meshes, a line, a sprite, a particle system and UI, paints it a few times,
// then adds up the allocations made inside later painter calls and expects none. The painter and
// the picture belong to the fixture and live for the whole test, so buffers grown in the warm-up
// are still there in the measured frames. The scene has to be complete before the warm-up, since a
// thing added later could make a buffer grow while counting.
class PictureAllocation : public PictureTest {};

TEST_F(PictureAllocation, PaintingAFrameAllocatesNothingOnceWarm) {
    // Without a working counter the sum would prove nothing, so the test is skipped instead of
    // passing.
    if (!rwalloc::kCountsAllocations)
        GTEST_SKIP() << "allocations cannot be counted under ThreadSanitizer";
    MakeCamera({0, 6, -8}, {0, 0, 0});
    MakeShape(engine::PrimitiveShape::Plane, {0, 0, 0}, {0.3f, 0.7f, 0.3f, 1});
    MakeShape(engine::PrimitiveShape::Capsule, {1, 1, 0}, {1, 0.5f, 0, 1});
    MakeShape(engine::PrimitiveShape::Box, {-1, 0.5f, 0}, {0.5f, 0.5f, 1, 0.5f});
    auto* ring = world().CreateObject("Ring")->AddComponent<engine::LineRenderer>();
    ring->SetPositions({{-3, 0, 0}, {3, 0, 0}});
    ring->SetLoop(true);
    engine::Texture2D* texture = engine::Texture2D::New(2, 2, engine::TextureFormat::RGBA32, false);
    texture->Apply(false);
    world().CreateObject("Icon")->AddComponent<engine::SpriteRenderer>()->SetSprite(
        engine::Sprite::New(texture, {0, 0, 2, 2}));
    world().CreateObject("Fx")->AddComponent<engine::ParticleSystem>()->Play();
    engine::Object* canvas = engine::CreateUiObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasGroup>()->SetAlpha(0.9f);
    engine::Object* panel = engine::CreateUiObject("Panel", &canvas->transform());
    auto* image = panel->AddComponent<engine::Image>();
    image->SetType(engine::ImageType::Filled);
    image->SetFillAmount(0.4f);
    panel->AddComponent<engine::Toggle>()->SetGraphic(image);
    engine::Object* label = engine::CreateUiObject("Label", &canvas->transform());
    label->AddComponent<engine::Text>()->SetText("Золото 12");

    for (int i = 0; i < 3; ++i)
        Paint();
    uint64_t during_paint = 0;
    // Frame() runs before the scope opens, so what the world allocates while stepping is not
    // charged to the painter. The counts are summed, so one allocation in any of the five frames
    // fails the test.
    for (int i = 0; i < 5; ++i) {
        Frame();
        const rwalloc::AllocationScope allocations;
        painter.Paint(picture);
        during_paint += allocations.count();
    }
    EXPECT_EQ(during_paint, 0u);
}

}  // namespace
}  // namespace displaytest
