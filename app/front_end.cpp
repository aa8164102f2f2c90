/*
 * Runs the picture side of the executable, with or without a window. Start settles the picture
 * size and creates the window, pacer and painter as needed; NextDelta, PumpEvents and ShowFrame
 * then serve each frame, and Finish closes the run. The screenshot flags shared by ShowFrame and
 * Finish limit the run to one attempt.
 */
#include "app/front_end.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "engine/base/world.h"
#include "engine/display/frame_pacer.h"
#include "engine/display/picture.h"
#include "engine/display/png_file.h"
#include "engine/display/window.h"
#include "engine/render/screen.h"

namespace rillwright {

bool ParsePictureSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char extra = 0;
    // The trailing %c catches leftovers: "540x960" converts 2 items and passes, "540x960p"
    // converts 3 and "540" just 1, so both fail.
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &extra) != 2) return false;
    if (w < 16 || h < 16 || w > 4096 || h > 4096) return false;
    width = w;
    height = h;
    return true;
}

FrontEnd::FrontEnd(FrontEndOptions options) : options_(std::move(options)) {}

// Defined here, where the types held by the unique_ptr members are complete; the header only
// forward-declares them.
FrontEnd::~FrontEnd() = default;

void FrontEnd::Start(engine::World&) {
    if (!options_.headless) {
        auto window = std::make_unique<engine::Window>();
        std::string error;
        int width = options_.width, height = options_.height;
        if (window->Open("Rillwright", width, height, !options_.size_given, error)) {
            options_.width = width;
            options_.height = height;
            window_ = std::move(window);
            pacer_ =
                std::make_unique<engine::FramePacer>(window_->refreshHz(), window_->presentWaits());
            std::cout << "window: " << width << "x" << height << " at " << window_->refreshHz()
                      << " Hz\n";
        } else {
            std::cout << "no window (" << error << "); running headless\n";
        }
    }
    if (window_ || !options_.screenshot.empty())
        painter_ = std::make_unique<engine::PicturePainter>();
    picture_.Resize(options_.width, options_.height);
    // Scales the width to the fixed height: 540x960 gives 1920 * 540 / 960 = 1080.
    const int screen_width = static_cast<int>(
        std::lround(static_cast<double>(kScreenHeight) * options_.width / options_.height));
    if (engine::Screen::width() != screen_width || engine::Screen::height() != kScreenHeight)
        engine::Screen::SetResolution(screen_width, kScreenHeight);
}

int64_t FrontEnd::NextDelta(int64_t fixed_us, bool fixed) {
    if (!pacer_) return fixed_us;
    // Called even for a fixed step, since this call does the waiting that keeps frames at the
    // display's pace.
    const int64_t wall_us = pacer_->NextFrame();
    return fixed ? fixed_us : wall_us;
}

bool FrontEnd::PumpEvents(engine::World& world) {
    if (!window_) return true;
    switch (window_->Pump(bridge_, engine::Screen::width(), engine::Screen::height())) {
        case engine::InputBridge::Outcome::Quit: return false;
        case engine::InputBridge::Outcome::FocusLost: world.SetFocused(false); break;
        case engine::InputBridge::Outcome::FocusGained: world.SetFocused(true); break;
        case engine::InputBridge::Outcome::None: break;
    }
    return true;
}

void FrontEnd::ShowFrame(bool last) {
    if (!window_) return;
    painter_->Paint(picture_);
    if (last && !options_.screenshot.empty() && !screenshot_tried_) {
        TakeWindowScreenshot();
        // TakeWindowScreenshot has already presented this picture, so presenting it again is
        // skipped.
        return;
    }
    window_->Present(picture_);
}

void FrontEnd::TakeWindowScreenshot() {
    engine::Framebuffer shown;
    // Set before the attempt, so Finish does not repeat a failed one.
    screenshot_tried_ = true;
    if (window_->Present(picture_, &shown))
        screenshot_written_ = engine::WritePng(options_.screenshot, shown);
    if (screenshot_written_) std::cout << "screenshot: " << options_.screenshot << " (window)\n";
}

bool FrontEnd::Finish() {
    if (options_.screenshot.empty()) return true;
    // A run that ended before its last timed frame (the bot done, the window closed, a signal)
    // is pictured as it ended.
    if (!screenshot_tried_) {
        // The painter exists even when headless, because Start creates it whenever a screenshot
        // path is given.
        painter_->Paint(picture_);
        if (window_) {
            TakeWindowScreenshot();
        } else {
            screenshot_tried_ = true;
            screenshot_written_ = engine::WritePng(options_.screenshot, picture_);
            if (screenshot_written_) std::cout << "screenshot: " << options_.screenshot << "\n";
        }
    }
    return screenshot_written_;  // a failure has its error line already
}

}  // namespace rillwright
