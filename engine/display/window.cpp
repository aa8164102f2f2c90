/*
 * Owns one SDL window, its renderer and a streaming texture, and moves pixels one way and events
 * the other. Open must succeed before Pump and Present do anything; until then they return None
 * and false. Present copies a framebuffer into the texture, stretches that over the window and may
 * read the result back. Close undoes Open and also runs on a failed Open and on destruction.
 */
#include "engine/display/window.h"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>

#include "engine/base/log.h"
#include "engine/display/frame_pacer.h"

namespace engine {
namespace {

// Room left for the window manager's frame and panels when fitting a window to the display.
constexpr int kFrameAllowance = 80;

// Uses one scale for both sides, so the aspect holds up to rounding down. A 1000x2000 window on a
// usable area of 1920x1080 gets min(1, 1.92, 1000/2000) = 0.5, hence 500x1000. Sizes that already
// fit, a failed query, or an area no taller than the allowance leave both values untouched.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return;
    const double scale = std::min({1.0, static_cast<double>(usable.w) / width,
                                   static_cast<double>(usable.h - kFrameAllowance) / height});
    if (scale >= 1.0 || scale <= 0.0) return;
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

}  // namespace

Window::~Window() {
    Close();
}

// Can be called at any time, repeatedly or half-way through Open: each handle is checked, then
// nulled. The texture goes first because destroying the renderer frees its textures, and the
// renderer goes before its window.
void Window::Close() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    // SDL counts subsystem starts, so this is paired with a successful start only; an extra quit
    // could end video for another user.
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started_ = false;
}

bool Window::Open(const std::string& title, int& width, int& height, bool fit, std::string& error) {
    Close();
    // Only a desktop session counts as a display: without one SDL would fall back to drivers
    // that draw nowhere a person looks.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset.
        return value && *value;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return false;
    }
    // Touches stay touches and the mouse stays the mouse: the bridge makes the mouse a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads this hint when a texture is created, so it has to be set before Present makes one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    video_started_ = true;
    // Needs video running, since the display bounds are unknown before that.
    if (fit) FitToDisplay(width, height);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_SHOWN);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    // Falls back to any renderer when none offers vertical sync.
    if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    // Covers both failures, as a missing window leaves the renderer null too.
    if (!renderer_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_RendererInfo info{};
    // Takes what the renderer reports, not what was asked for, since the fallback may not wait.
    if (SDL_GetRendererInfo(renderer_, &info) == 0)
        present_waits_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    refresh_hz_ =
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : kDefaultRefreshHz;
    SDL_RaiseWindow(window_);
    return true;
}

int Window::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h;
}

PointerMapping Window::Mapping(int screen_width, int screen_height) const {
    // With no window the size is 0x0; the floor of 1 keeps the mapping's window sides positive.
    return {std::max(width(), 1), std::max(height(), 1), screen_width, screen_height};
}

InputBridge::Outcome Window::Pump(InputBridge& bridge, int screen_width, int screen_height) {
    InputBridge::Outcome result = InputBridge::Outcome::None;
    if (!window_) return result;
    const PointerMapping mapping = Mapping(screen_width, screen_height);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        const InputBridge::Outcome outcome = bridge.Handle(event, mapping);
        // Once Quit is seen, later outcomes in the same batch cannot replace it.
        if (outcome != InputBridge::Outcome::None && result != InputBridge::Outcome::Quit)
            result = outcome;
    }
    return result;
}

bool Window::Present(const Framebuffer& picture, Framebuffer* capture) {
    if (!renderer_ || picture.width() <= 0 || picture.height() <= 0) return false;
    // The texture is kept between frames and rebuilt only when the picture's size changes.
    if (!texture_ || texture_width_ != picture.width() || texture_height_ != picture.height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                     picture.width(), picture.height());
        texture_width_ = picture.width();
        texture_height_ = picture.height();
        if (!texture_) {
            Log::Error(std::string("Window: cannot make the picture texture: ") + SDL_GetError());
            return false;
        }
    }
    // The pitch is four bytes per pixel with no row padding: a 320 pixel wide picture has rows of
    // 1280 bytes.
    SDL_UpdateTexture(texture_, nullptr, picture.bytes(), picture.width() * 4);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    bool captured = true;
    if (capture) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        capture->Resize(w, h);
        // Has to come before SDL_RenderPresent, after which the back buffer's content is
        // undefined.
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, capture->bytes(),
                                 w * 4) != 0) {
            Log::Error(std::string("Window: cannot read back the frame: ") + SDL_GetError());
            captured = false;
        }
    }
    SDL_RenderPresent(renderer_);
    // False here means only that the capture failed; the picture has still been presented.
    return captured;
}

}  // namespace engine
