#pragma once
// The desktop window of the front end, on SDL2: it shows the pictures the PicturePainter
// draws (scaled to the window, nearest pixel), hands window events to an InputBridge and can
// read back what it shows.
// - Open starts SDL's video; where there is no display (no DISPLAY or WAYLAND_DISPLAY, unless
//   SDL_VIDEODRIVER names a driver) or SDL cannot open a window, it fails with the reason, and
//   the caller runs headless.
// - Present shows a picture; with `capture` it also reads back the frame being shown, at the
//   window's drawable size, before it goes on screen: a screenshot through the window path.
// - refreshHz is the display's rate (kDefaultRefreshHz when SDL does not know it);
//   presentWaits tells whether presenting waits for the refresh (vertical sync).
#include <string>

#include "engine/display/framebuffer.h"
#include "engine/display/input_bridge.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A window of width x height pixels; with `fit`, first shrunk (keeping its aspect) to fit
    // the display's usable area with room for the window's frame, and the size used is
    // written back.
    bool Open(const std::string& title, int& width, int& height, bool fit, std::string& error);
    bool isOpen() const { return window_ != nullptr; }

    double refreshHz() const { return refresh_hz_; }
    bool presentWaits() const { return present_waits_; }
    int width() const;
    int height() const;
    PointerMapping Mapping(int screen_width, int screen_height) const;

    // Hands every pending window event to `bridge`; returns the last outcome other than None
    // (Quit wins).
    InputBridge::Outcome Pump(InputBridge& bridge, int screen_width, int screen_height);
    bool Present(const Framebuffer& picture, Framebuffer* capture = nullptr);

private:
    void Close();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_width_ = 0;
    int texture_height_ = 0;
    double refresh_hz_ = 60.0;
    bool present_waits_ = false;
    bool video_started_ = false;
};

}  // namespace engine
