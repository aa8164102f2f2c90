/*
 * Gives static access to the screen's state and captures, which live in the render module. Each
 * call looks the module up afresh and forwards to it, so no state is kept here.
 */
#include "engine/render/screen.h"

#include <utility>

#include "engine/render/render_module.h"

namespace engine {

int Screen::width() {
    return Render::Module().screenWidth();
}
int Screen::height() {
    return Render::Module().screenHeight();
}
float Screen::dpi() {
    return Render::Module().dpi();
}
bool Screen::fullScreen() {
    return Render::Module().fullScreen();
}

void Screen::SetResolution(int width, int height, bool full_screen) {
    Render::Module().SetResolution(width, height, full_screen);
}

void Screen::SetDpi(float dpi) {
    Render::Module().SetDpi(dpi);
}

// The callback is moved into the module's queue, so it must own whatever it needs later.
void ScreenCapture::CaptureAtEndOfFrame(std::function<void(Texture2D*)> callback) {
    Render::Module().QueueCapture(std::move(callback));
}

Texture2D* ScreenCapture::CaptureScreenshotAsTexture() {
    return Render::Module().CaptureScreen();
}

}  // namespace engine
