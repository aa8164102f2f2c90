// The shipped game in a real window under Xvfb, booted as the executable boots it, with the
// autoplay bot playing the first level for some seconds through the executable's own front
// end. The screenshot read back from the window shows what a person would see: the level in
// its colours with the worker where the camera puts it, the play area's ring, the HUD's counts
// in their bars and the floating joystick under the bot's finger; and the headless picture of
// the same frame is the same, pixel for pixel.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include "app/application_boot.h"
#include "app/front_end.h"
#include "autoplay/bot.h"
#include "autoplay/finger.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/transform.h"
#include "engine/base/world.h"
#include "engine/display/picture.h"
#include "engine/display/png_file.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_state.h"
#include "game/joystick_virtual.h"
#include "game/player.h"
#include "game/score_manager.h"
#include "tests/support/level_picture.h"
#include "tests/support/temp_folder.h"
#include "tests/window/virtual_display.h"

namespace windowtest {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using Qorv_Rillwright::Scripts::GameState;
using Qorv_Rillwright::Scripts::ScoreManager;
using Qorv_Rillwright::Scripts::Core::JoystickVirtual::JoystickVirtual;
using rillwright::autoplay::Bot;
using rillwright::autoplay::Finger;
using rwtest::PicturePoint;
using rwtest::PixelAt;

constexpr int64_t kFrameUs = 16667;
constexpr int kMaxFrames = 60 * 90;
constexpr double kPlaySeconds = 6.0;
constexpr double kShownSeconds = 1.0;

class BotInAWindow : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder() / "data");
        engine::Log::AddSink(log_);
    }
    void TearDown() override {
        front_.reset();
        world_.reset();
        engine::Log::RemoveSink(log_);
    }

    // The application and its window, as the executable opens them.
    void Open() {
        world_ = std::make_unique<engine::World>();
        rillwright::BootApplication(*world_, {RW_CONTENT_DIR, (folder() / "data").string(), 3, {}});
        rillwright::FrontEndOptions options;
        options.screenshot = (folder() / "window.png").string();
        options.size_given = true;
        front_ = std::make_unique<rillwright::FrontEnd>(options);
        front_->Start(*world_);
    }

    // Frames as the executable runs them with the bot, on fixed steps, until the bot has played
    // the level for kPlaySeconds and its finger holds the joystick; that frame's screenshot is
    // taken from the window. The window shows the last kShownSeconds of play (painting every
    // frame of the run would only make the test slow). False when that moment never came.
    bool PlayAndShoot() {
        int64_t playing_since_us = -1;
        for (int i = 0; i < kMaxFrames; ++i) {
            bot_.Step();
            const int64_t delta_us = front_->NextDelta(kFrameUs, true);
            if (!front_->PumpEvents(*world_)) return false;
            world_->Step(delta_us);
            const bool in_play = bot_.level() && bot_.level()->alive() &&
                                 bot_.level()->inputEnabled() && !bot_.level()->ending();
            if (in_play && playing_since_us < 0) playing_since_us = engine::Time::unscaledTimeUs();
            const double played_seconds =
                in_play
                    ? static_cast<double>(engine::Time::unscaledTimeUs() - playing_since_us) / 1e6
                    : 0.0;
            const bool last = played_seconds >= kPlaySeconds && Joystick() && Joystick()->IsTouch();
            if (played_seconds >= kPlaySeconds - kShownSeconds) front_->ShowFrame(last);
            if (last) return front_->Finish();
        }
        return false;
    }
    JoystickVirtual* Joystick() {
        if (!joystick_) joystick_ = world_->FindFirstOfType<JoystickVirtual>();
        return joystick_;
    }

    const fs::path& folder() const { return folder_.path(); }
    rwtest::TempFolder folder_{"rw-bot-window"};
    std::shared_ptr<engine::CapturingLogSink> log_ = std::make_shared<engine::CapturingLogSink>();
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<rillwright::FrontEnd> front_;
    Bot bot_;
    JoystickVirtual* joystick_ = nullptr;
};

// A pixel rect from an overlay canvas's screen rect, shrunk by `inset` picture pixels.
struct PictureRect {
    int x0, y0, x1, y1;
};
PictureRect ToPicture(const engine::Framebuffer& picture, const engine::Rect& screen, int inset) {
    const glm::vec2 a = PicturePoint(picture, glm::vec2(screen.xMin(), screen.yMin()));
    const glm::vec2 b = PicturePoint(picture, glm::vec2(screen.xMax(), screen.yMax()));
    return {static_cast<int>(a.x) + inset, static_cast<int>(a.y) + inset,
            static_cast<int>(b.x) - inset, static_cast<int>(b.y) - inset};
}

TEST_F(BotInAWindow, TheScreenshotShowsWhatAPersonSeesAndMatchesTheHeadlessPicture) {
    RW_SHARED_DISPLAY_OR_END(display);
    Open();
    ASSERT_TRUE(front_->windowed()) << "no window opened on " << display->name();
    ASSERT_TRUE(PlayAndShoot()) << "the bot never played with the joystick held; "
                                << bot_.Describe();
    ASSERT_EQ(world_->activeScene()->name(), "Level01");
    engine::Framebuffer shot;
    std::string error;
    ASSERT_TRUE(engine::ReadPng((folder() / "window.png").string(), shot, error)) << error;
    ASSERT_EQ(shot.width(), rillwright::kDefaultPictureWidth);
    ASSERT_EQ(shot.height(), rillwright::kDefaultPictureHeight);

    // The headless picture of the same frame is the window's.
    engine::PicturePainter painter;
    engine::Framebuffer headless(shot.width(), shot.height());
    painter.Paint(headless);
    int differing = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!(headless.at(x, y) == shot.at(x, y))) ++differing;
    EXPECT_EQ(differing, 0);

    std::set<uint32_t> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7) {
            const engine::PixelRGBA p = shot.at(x, y);
            colours.insert(p.r << 16 | p.g << 8 | p.b);
        }
    EXPECT_GT(colours.size(), 20u) << "the frame is nearly blank";

    // The worker's colour, which the ground around it does not share, where the level camera
    // puts the worker.
    const engine::Camera& camera = *engine::Camera::main();
    auto* state = world_->FindFirstOfType<GameState>();
    ASSERT_TRUE(state && state->player());
    engine::Transform* body = state->player()->transform().Find("Shape/Body");
    ASSERT_NE(body, nullptr);
    engine::Object* ground = world_->FindObject("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_FALSE(rwtest::ShowsColour(rwtest::ShapeColour(*ground),
                                     rwtest::ShapeColour(body->gameObject()), 0.2f));
    const glm::vec2 worker_at = PicturePoint(shot, camera, body->position());
    ASSERT_TRUE(rwtest::InPicture(shot, worker_at, 10));
    EXPECT_GT(
        rwtest::PixelsOfColourNear(shot, worker_at, 4, rwtest::ShapeColour(body->gameObject())), 30)
        << "the worker's colour is not at " << worker_at.x << ", " << worker_at.y;

    // The play area's ring: where its points fall in the picture, the ring's colour is at
    // hand (a few may be hidden behind the buildings).
    auto* ring = world_->FindFirstOfType<engine::LineRenderer>();
    ASSERT_NE(ring, nullptr);
    const Color ring_colour = ring->startColor();
    int ring_points = 0, ring_shown = 0;
    for (const glm::vec3& p : ring->positions()) {
        const glm::vec3 world_point =
            ring->useWorldSpace()
                ? p
                : glm::vec3(ring->transform().localToWorldMatrix() * glm::vec4(p, 1.0f));
        if (camera.WorldToScreenPoint(world_point).z <= 0.0f) continue;
        const glm::vec2 at = PicturePoint(shot, camera, world_point);
        if (!rwtest::InPicture(shot, at, 170)) continue;  // clear of the HUD and the edges
        ++ring_points;
        if (rwtest::CountNear(shot, at, 2, [&](const Color& c) {
                return engine::ApproximatelyEqual(c, ring_colour, 0.12f);
            }) > 0)
            ++ring_shown;
    }
    EXPECT_GT(ring_points, 8) << "the camera shows little of the play area's ring";
    EXPECT_GE(ring_shown * 10, ring_points * 8) << ring_shown << " of " << ring_points;

    // The HUD: each count above nought (only those have their bar shown) is lit inside its
    // bar, which shows its own colour around it; the bot has gathered something by now.
    auto* hud = world_->FindFirstOfType<ScoreManager>();
    ASSERT_NE(hud, nullptr);
    int bars_shown = 0;
    for (size_t i = 0; i < 3; ++i) {
        engine::Object* bar = hud->Bar(i);
        engine::Text* text = hud->Text(i);
        ASSERT_TRUE(bar && text);
        if (!bar->activeInHierarchy()) continue;
        ++bars_shown;
        const PictureRect b = ToPicture(shot, engine::RectTransform::Of(*bar)->worldRect(), 2);
        const Color bar_colour = bar->GetComponent<engine::Image>()->color();
        EXPECT_TRUE(rwtest::ShowsColour(PixelAt(shot, {b.x0, b.y0}), bar_colour, 0.12f))
            << bar->name() << ": " << engine::ToString(PixelAt(shot, {b.x0, b.y0}));
        const PictureRect t =
            ToPicture(shot, engine::RectTransform::Of(text->gameObject())->worldRect(), 0);
        int lit = 0;
        for (int y = t.y0; y < t.y1; ++y)
            for (int x = t.x0; x < t.x1; ++x)
                if (const Color c = engine::ToColor(shot.at(x, y));
                    c.b > 0.8f && !rwtest::ShowsColour(c, bar_colour, 0.12f))
                    ++lit;
        EXPECT_GT(lit, 15) << "no count in " << bar->name() << " (\"" << text->text() << "\")";
    }
    EXPECT_GT(bars_shown, 0);

    // The joystick sits where the bot's finger went down, its stick pulled towards where the
    // finger is; the ring lightens what is under it.
    JoystickVirtual* joystick = Joystick();
    const glm::vec2 ring_at(joystick->transform().position());
    EXPECT_TRUE(ring_at == Finger::kTouchAt || ring_at == Finger::kOtherTouchAt)
        << ring_at.x << ", " << ring_at.y;
    engine::Transform* stick = joystick->transform().children().front();
    const glm::vec2 stick_at(stick->position());
    const Color stick_pixel = PixelAt(shot, PicturePoint(shot, stick_at));
    EXPECT_GT(std::min({stick_pixel.r, stick_pixel.g, stick_pixel.b}), 0.85f)
        << engine::ToString(stick_pixel);
    glm::vec2 away = ring_at - stick_at;
    away = glm::length(away) > 1.0f ? away / glm::length(away) : glm::vec2(0, -1);
    const Color under_ring = PixelAt(shot, PicturePoint(shot, ring_at + away * 70.0f));
    const Color beside_ring = PixelAt(shot, PicturePoint(shot, ring_at + away * 130.0f));
    EXPECT_GT(under_ring.b, beside_ring.b + 0.1f)
        << engine::ToString(under_ring) << " vs " << engine::ToString(beside_ring);

    EXPECT_TRUE(log_->Texts(engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace windowtest
