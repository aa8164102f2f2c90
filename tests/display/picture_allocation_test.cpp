// Painting a frame allocates nothing once the painter's buffers have grown to the scene: every
// kind of thing it draws is in the scene, and global operator new is counted while it paints.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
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

// ThreadSanitizer's runtime defines the global allocation functions itself, so a build under it
// cannot replace them, and the count is skipped there.
#if defined(__SANITIZE_THREAD__)
#define RW_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define RW_COUNTS_ALLOCATIONS 0
#endif
#endif
#ifndef RW_COUNTS_ALLOCATIONS
#define RW_COUNTS_ALLOCATIONS 1
#endif

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

#if RW_COUNTS_ALLOCATIONS
namespace {

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif

namespace displaytest {
namespace {

class PictureAllocation : public PictureTest {};

TEST_F(PictureAllocation, PaintingAFrameAllocatesNothingOnceWarm) {
    if (!RW_COUNTS_ALLOCATIONS)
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
    long during_paint = 0;
    for (int i = 0; i < 5; ++i) {
        Frame();
        allocations = 0;
        counting = true;
        painter.Paint(picture);
        counting = false;
        during_paint += allocations.load();
    }
    EXPECT_EQ(during_paint, 0);
}

}  // namespace
}  // namespace displaytest
