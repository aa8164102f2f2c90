#pragma once
// The screen, headless: a settable size and density, and a software frame buffer (8-bit RGBA)
// that cameras without a target render into. Defaults: 1080 x 1920 pixels, 420 dpi, full screen.
// - SetResolution with a size outside 1..16384 logs an error and changes nothing; a new size
//   starts the buffer again from opaque black.
// - ScreenCapture::CaptureAtEndOfFrame queues a capture; in the end-of-frame phase each queued
//   callback gets a new screen-sized RGBA32 texture holding the finished frame (applied). The
//   texture belongs to the receiver, who destroys it when done. A callback that throws is
//   logged; the others still run.
// - CaptureScreenshotAsTexture copies the buffer as it is at the moment of the call.
#include <functional>

namespace engine {

class Texture2D;

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();
    static void SetResolution(int width, int height, bool full_screen = true);
    static void SetDpi(float dpi);
};

class ScreenCapture {
public:
    static void CaptureAtEndOfFrame(std::function<void(Texture2D*)> callback);
    static Texture2D* CaptureScreenshotAsTexture();
};

}  // namespace engine
