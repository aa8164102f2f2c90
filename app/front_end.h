#pragma once
// The executable's front end: a window where a display is present, or headless.
// - Windowed: each frame the window's events become input (the left mouse button or a touch
//   is the finger, Escape the back key), the frame runs with the wall time since the last one
//   (or a fixed step when asked), and its picture is shown; one frame per display refresh.
//   Closing the window ends the run through the quit path.
// - Headless: fixed steps as fast as they run, nothing drawn until the end.
// - Either way a screenshot, when asked for, is the picture of the run's last frame: read back
//   from the window in a window, drawn by the same painter headless.
// The engine's screen keeps 1920 pixels of height and takes the picture's aspect, so the
// designers' canvases lay out as on a phone and the picture shows them scaled.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/display/framebuffer.h"
#include "engine/display/input_bridge.h"

namespace engine {
class FramePacer;
class PicturePainter;
class Window;
class World;
}  // namespace engine

namespace rillwright {

inline constexpr int kDefaultPictureWidth = 540;
inline constexpr int kDefaultPictureHeight = 960;
inline constexpr int kScreenHeight = 1920;

struct FrontEndOptions {
    bool headless = false;
    std::string screenshot;  // a PNG path, or empty
    int width = kDefaultPictureWidth;
    int height = kDefaultPictureHeight;
    // False: a window may shrink the size to fit the display.
    bool size_given = false;
};

// "WIDTHxHEIGHT" with both from 16 to 4096; false otherwise.
bool ParsePictureSize(const std::string& text, int& width, int& height);

class FrontEnd {
public:
    explicit FrontEnd(FrontEndOptions options);
    ~FrontEnd();

    // After the application has started: opens the window unless headless (saying why it
    // runs headless when no window can open) and fits the engine's screen to the picture.
    void Start(engine::World& world);
    bool windowed() const { return window_ != nullptr; }

    // The unscaled delta of the next frame; in a window this waits for the next refresh.
    int64_t NextDelta(int64_t fixed_us, bool fixed);
    // Hands the window's events to the input layer; false once the window is closed.
    bool PumpEvents(engine::World& world);
    // After a frame, in a window: draws and shows it; with `last`, also takes the screenshot.
    void ShowFrame(bool last);
    // After the run: takes the screenshot when no frame took it yet (headless always; in a
    // window when the run ended early). False (after an error line) when a screenshot was asked
    // for and none was written.
    bool Finish();

private:
    void TakeWindowScreenshot();
    FrontEndOptions options_;
    std::unique_ptr<engine::PicturePainter> painter_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::FramePacer> pacer_;
    engine::InputBridge bridge_;
    engine::Framebuffer picture_;
    bool screenshot_tried_ = false;
    bool screenshot_written_ = false;
};

}  // namespace rillwright
