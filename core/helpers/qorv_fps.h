#pragma once
// Frames-per-second overlay: measures the frame rate in windows of `refresh` seconds and draws
// the last finished window's average, minimum and maximum in the top-left corner.
//
// Each frame (OnFrame), with t the smoothed frame time:
// 1. When the window's time is used up (at the first frame too) the window closes: if it
//    counted frames, its minimum and maximum become the shown ones and the shown average is its
//    mean rate cut to a whole number, and the next window's minimum starts from this window's
//    maximum; if it counted none, the next minimum starts from the last shown maximum. The new
//    window lasts `refresh` seconds.
// 2. The frame's rate is 1 / t cut to a whole number; it is added to the window, and t is taken
//    off the window's time. A rate below the window's minimum lowers the minimum; otherwise one
//    above the maximum raises the maximum. Because a window's minimum starts from the previous
//    maximum, the first finished window shows a minimum of 0.
// A frame whose scaled delta is 0 or less (time scale 0) is not counted at all, so the figures
// stay as they are while the game is frozen.
// The smoothed frame time is an exponential moving average of the scaled frame delta (each frame
// moves it kSmoothing of the way to the new delta; it starts at the first delta and settles on
// the delta once within kSettle of it), so a steady rate reads exactly.
//
// Overlay (OnDrawOverlay): a label of font size 20 in the rect (5, 40, 100, 25), screen pixels
// from the top left, reading "AVG:<avg>; MIN:<min>; MAX:<max>".
#include <string>

#include "engine/base/component.h"
#include "engine/data/fields.h"

namespace Qorv::QorvCore {

class QorvFps : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.QorvFps")

    static constexpr float kSmoothing = 0.2f;
    static constexpr float kSettle = 1e-6f;  // seconds

    float refresh = 1.0f;
    RW_FIELDS(QorvFps, refresh)

    // The text the overlay shows now.
    std::string OverlayText() const;

    void OnFrame() override;
    void OnDrawOverlay() override;

private:
    float _avgFramerate = 0.0f;
    float _fpsTotal = 0.0f;
    float _framesPassed = 0.0f;
    float _maxFramerate = 0.0f;
    float _maxFramerateLast = 0.0f;
    float _minFramerate = 0.0f;
    float _minFramerateLast = 0.0f;
    float _timer = 0.0f;
    float smoothed_frame_time_ = 0.0f;
};

}  // namespace Qorv::QorvCore
