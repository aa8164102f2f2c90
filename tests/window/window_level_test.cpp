// A level in a real window under Xvfb, played with the mouse through the window's own event
// queue: the screenshot read back from the window shows what a person would see (the level
// in its colours where the camera puts it, the play-area ring, the HUD with its counts, the
// floating joystick under the finger), and the headless picture of the same frame is the
// same, pixel for pixel.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/data/content.h"
#include "engine/data/resources.h"
#include "engine/display/input_bridge.h"
#include "engine/display/picture.h"
#include "engine/display/window.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/joystick_virtual.h"
#include "game/player_input.h"
#include "tests/support/engine_fixture.h"
#include "tests/window/virtual_display.h"

namespace windowtest {
namespace {

using engine::Color;
using Qorv_Rillwright::Scripts::Core::JoystickVirtual::JoystickVirtual;

constexpr int kWidth = 540, kHeight = 960;  // the window; the screen is 1080 x 1920
constexpr Color kGround{0.35f, 0.6f, 0.3f, 1};
constexpr Color kWorker{1.0f, 0.45f, 0.05f, 1};
constexpr Color kRing{1, 1, 1, 1};
constexpr Color kHud{0.1f, 0.1f, 0.4f, 1};
constexpr Color kJoystickRing{0.9f, 0.9f, 0.9f, 0.6f};
constexpr Color kStick{0.95f, 0.2f, 0.6f, 1};
constexpr glm::vec3 kWorkerAt{1.5f, 1.0f, 1.0f};
constexpr float kRingRadius = 5.0f;

class WindowLevel : public rwtest::EngineTest {
protected:
    void SetUp() override {
        RW_SHARED_DISPLAY_OR_END(display);
        engine::Content::SetRoot(RW_CONTENT_DIR);  // the player's input map
        BootEmptyScenes({"Level"});
        engine::Screen::SetResolution(1080, 1920);
        BuildLevel();
        painter = std::make_unique<engine::PicturePainter>();
        int w = kWidth, h = kHeight;
        std::string error;
        ASSERT_TRUE(window.Open("Rillwright test", w, h, false, error)) << error;
        ASSERT_EQ(w, kWidth);
        picture.Resize(kWidth, kHeight);
    }
    void TearDown() override { engine::Content::SetRoot("content"); }

    engine::Object* Shape(engine::PrimitiveShape shape, const glm::vec3& at, const glm::vec3& size,
                          const Color& color) {
        engine::Object* o = world().CreateObject(std::string(engine::PrimitiveMeshName(shape)));
        o->transform().SetPosition(at);
        o->transform().SetLocalScale(size);
        o->AddComponent<engine::MeshFilter>()->SetSharedMesh(
            engine::Resources::Load<engine::Mesh>(engine::PrimitiveMeshName(shape)));
        engine::Material* m = engine::Material::New();
        m->SetColor(color);
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
        return o;
    }
    engine::Image* UiImage(engine::Transform& parent, glm::vec2 anchor, glm::vec2 at,
                           glm::vec2 size, const Color& color) {
        engine::Object* o = engine::CreateUiObject("Image", &parent);
        engine::RectTransform::Of(*o)->SetLayout(anchor, anchor, {0.5f, 0.5f}, size);
        engine::RectTransform::Of(*o)->SetAnchoredPosition(at);
        auto* image = o->AddComponent<engine::Image>();
        image->SetColor(color);
        image->SetRaycastTarget(false);
        return image;
    }

    void BuildLevel() {
        engine::Object* eye = world().CreateObject("Camera");
        eye->transform().SetPosition({0, 14, -11});
        eye->transform().LookAt({0, 0, 1});
        camera = eye->AddComponent<engine::Camera>();
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0.5f, 0.75f, 0.95f, 1});
        Shape(engine::PrimitiveShape::Plane, {0, 0, 0}, glm::vec3(2), kGround);
        Shape(engine::PrimitiveShape::Capsule, kWorkerAt, {1, 1, 1}, kWorker);
        Shape(engine::PrimitiveShape::Box, {-2.5f, 0.5f, 2}, {1, 1, 1}, {0.45f, 0.3f, 0.15f, 1});
        auto* ring = world().CreateObject("PlayArea")->AddComponent<engine::LineRenderer>();
        std::vector<glm::vec3> points;
        for (int i = 0; i < 64; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 64.0f;
            points.push_back({kRingRadius * std::cos(a), 0.02f, kRingRadius * std::sin(a)});
        }
        ring->SetPositionCount(64);
        ring->SetPositions(points);
        ring->SetLoop(true);
        ring->SetStartWidth(0.25f);
        ring->SetEndWidth(0.25f);

        engine::CreateUiObject("EventSystem")->AddComponent<engine::EventSystem>();
        engine::Object* canvas = engine::CreateUiObject("HUD");
        canvas->AddComponent<engine::Canvas>();
        engine::Image* panel = UiImage(canvas->transform(), {0, 1}, {220, -80}, {400, 120}, kHud);
        engine::Object* label = engine::CreateUiObject("Count", &panel->transform());
        engine::RectTransform::Of(*label)->SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        auto* text = label->AddComponent<engine::Text>();
        text->SetText("Дерево 12");
        text->SetFontSize(56);
        text->SetRaycastTarget(false);

        engine::Image* ring_image =
            UiImage(canvas->transform(), {0, 0}, {540, 400}, {240, 240}, kJoystickRing);
        UiImage(ring_image->transform(), {0.5f, 0.5f}, {0, 0}, {90, 90}, kStick);
        joystick = ring_image->gameObject().AddComponent<JoystickVirtual>();
        joystick->SetLimitOffsetStickImage(100);
        joystick->SetSpeedStickImage(1000.0f);
        input = std::make_unique<PlayerInput>();
        input->Enable();
        joystick->Init(*input);
    }

    // One frame as the front end runs it: window events, the frame, the picture shown.
    void Frame(engine::Framebuffer* capture = nullptr) {
        window.Pump(bridge, 1080, 1920);
        world().StepSeconds(1.0 / 60.0);
        painter->Paint(picture);
        window.Present(picture, capture);
    }
    // A mouse event in window pixels, through SDL's own queue.
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
    }
    // The screenshot's pixel at a screen point (1080 x 1920, bottom-left origin).
    Color AtScreen(const engine::Framebuffer& shot, glm::vec2 screen) {
        const int x = static_cast<int>(screen.x * 0.5f), y = static_cast<int>(screen.y * 0.5f);
        return engine::ToColor(shot.at(x, y));
    }
    Color AtWorld(const engine::Framebuffer& shot, const glm::vec3& p) {
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        return AtScreen(shot, {s.x, s.y});
    }

    engine::Window window;
    engine::InputBridge bridge;
    std::unique_ptr<engine::PicturePainter> painter;
    engine::Framebuffer picture;
    engine::Camera* camera = nullptr;
    JoystickVirtual* joystick = nullptr;
    std::unique_ptr<PlayerInput> input;
};

bool Close(const Color& a, const Color& b, float tolerance = 0.12f) {
    return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance &&
           std::fabs(a.b - b.b) < tolerance;
}

TEST_F(WindowLevel, TheWindowShowsTheLevelTheHudAndTheJoystickUnderTheFinger) {
    for (int i = 0; i < 5; ++i)
        Frame();
    // The finger goes down at window (200, 700) = screen (400, 520) and drags right.
    PushMouse(SDL_MOUSEBUTTONDOWN, 200, 700);
    Frame();
    PushMouse(SDL_MOUSEMOTION, 300, 700);
    for (int i = 0; i < 3; ++i)
        Frame();
    ASSERT_TRUE(joystick->IsTouch()) << "the mouse press did not reach the joystick";
    EXPECT_GT(joystick->Direction().x, 0.9f);
    engine::Framebuffer shot;
    Frame(&shot);
    ASSERT_EQ(shot.width(), kWidth);
    ASSERT_EQ(shot.height(), kHeight);

    std::set<uint32_t> colours;
    for (int y = 0; y < kHeight; y += 7)
        for (int x = 0; x < kWidth; x += 7) {
            const engine::PixelRGBA p = shot.at(x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 8u) << "the frame is nearly blank";

    // The worker's colour where the camera projects the worker; the ground beside it.
    const Color worker = AtWorld(shot, kWorkerAt + glm::vec3(0, 0.5f, 0));
    EXPECT_GT(worker.r, 0.6f) << engine::ToString(worker);
    EXPECT_LT(worker.b, 0.2f) << engine::ToString(worker);
    EXPECT_GT(worker.r, worker.g + 0.25f) << engine::ToString(worker);
    const Color ground = AtWorld(shot, {-1.5f, 0, -2.5f});
    EXPECT_GT(ground.g, ground.r + 0.1f) << engine::ToString(ground);
    // The play-area ring, all the way round.
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        const Color c =
            AtWorld(shot, {kRingRadius * std::cos(a), 0.02f, kRingRadius * std::sin(a)});
        EXPECT_TRUE(Close(c, kRing, 0.15f)) << "ring at " << i << ": " << engine::ToString(c);
    }
    // The HUD panel at the top left, with its count drawn in it.
    EXPECT_TRUE(Close(AtScreen(shot, {40, 1830}), kHud));
    int lit = 0;
    for (int y = 1780; y < 1900; y += 2)
        for (int x = 30; x < 410; x += 2)
            if (AtScreen(shot, {static_cast<float>(x), static_cast<float>(y)}).r > 0.6f) ++lit;
    EXPECT_GT(lit, 40) << "no count text in the HUD";
    // The joystick jumped to the finger; the stick sits to its right, where it was dragged.
    const Color ring_centre = AtScreen(shot, {400 - 80, 520});
    EXPECT_GT(ring_centre.r, 0.6f) << engine::ToString(ring_centre);
    EXPECT_TRUE(Close(AtScreen(shot, {500, 520}), kStick))
        << engine::ToString(AtScreen(shot, {500, 520}));
    EXPECT_FALSE(Close(AtScreen(shot, {400, 520}), kStick));

    // The headless picture of the same frame is the window's.
    engine::Framebuffer headless(kWidth, kHeight);
    painter->Paint(headless);
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!(headless.at(x, y) == shot.at(x, y))) ++differing;
    EXPECT_EQ(differing, 0);

    // Letting go hides the joystick again.
    PushMouse(SDL_MOUSEBUTTONUP, 300, 700);
    Frame();
    EXPECT_FALSE(joystick->IsTouch());
}

}  // namespace
}  // namespace windowtest
