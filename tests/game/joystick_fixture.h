#pragma once
// A world with a 1080 x 1920 screen, the shipped designer data, a UI event system and an
// overlay canvas holding the joystick ring (centre (300, 400), limit 100 px) and its stick.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/data/content.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/joystick_virtual.h"
#include "game/player_input.h"
#include "tests/support/engine_fixture.h"

namespace joysticktest {

using Qorv_Rillwright::Scripts::Core::JoystickVirtual::JoystickVirtual;

inline std::string ShippedContent() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content")
        .string();
}

class JoystickTest : public rwtest::EngineTest {
public:
    static constexpr glm::vec2 kRingCentre{300.0f, 400.0f};

protected:
    void SetUp() override {
        engine::Log::SetStderrEnabled(false);
        engine::Content::SetRoot(ShippedContent());
        engine::InstallInputModule(world());
        BootEmptyScenes({"Level"});
        engine::Screen::SetResolution(1080, 1920);
        events = engine::CreateUiObject("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = engine::CreateUiObject("CanvasUI");
        canvas->AddComponent<engine::Canvas>();
        ring = MakeRing();
    }
    void TearDown() override { engine::Content::SetRoot("content"); }

    // The ring anchored at the canvas's bottom-left corner, the stick centred in it.
    JoystickVirtual* MakeRing() {
        engine::Object* o = engine::CreateUiObject("JoystickRing", &canvas->transform());
        engine::RectTransform::Of(*o)->SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 200});
        engine::RectTransform::Of(*o)->SetAnchoredPosition(kRingCentre);
        o->AddComponent<engine::Image>();
        engine::Object* s = engine::CreateUiObject("Stick", &o->transform());
        engine::RectTransform::Of(*s)->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                 {80, 80});
        s->AddComponent<engine::Image>();
        auto* joystick = o->AddComponent<JoystickVirtual>();
        joystick->SetLimitOffsetStickImage(100);
        joystick->SetSpeedStickImage(20.0f);
        return joystick;
    }

    // A UI panel (an image) covering (x, y, w, h) in screen pixels.
    engine::Image* MakePanel(float x, float y, float w, float h) {
        engine::Object* o = engine::CreateUiObject("Panel", &canvas->transform());
        engine::RectTransform::Of(*o)->SetLayout({0, 0}, {0, 0}, {0, 0}, {w, h});
        engine::RectTransform::Of(*o)->SetAnchoredPosition({x, y});
        return o->AddComponent<engine::Image>();
    }

    engine::Image* RingImage() { return ring->gameObject().GetComponent<engine::Image>(); }
    engine::Object& Stick() { return ring->transform().children().front()->gameObject(); }
    engine::Image* StickImage() { return Stick().GetComponent<engine::Image>(); }
    glm::vec2 StickAnchored() { return engine::RectTransform::Of(Stick())->anchoredPosition(); }

    // A ready level: an enabled input handed to the joystick.
    void StartLevel() {
        input = std::make_unique<PlayerInput>();
        input->Enable();
        ring->Init(*input);
    }

    engine::EventSystem* events = nullptr;
    engine::Object* canvas = nullptr;
    JoystickVirtual* ring = nullptr;
    std::unique_ptr<PlayerInput> input;
};

}  // namespace joysticktest
