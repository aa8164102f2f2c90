#include "core/helpers/qorv_fps.h"

#include <cmath>
#include <cstdio>

#include "engine/base/time.h"
#include "engine/render/overlay.h"

namespace Qorv::QorvCore {
namespace {

// Whole values print without decimals.
std::string Plain(float value) {
    char buffer[48];
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f)
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    else
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

}  // namespace

std::string QorvFps::OverlayText() const {
    return "AVG:" + Plain(_avgFramerate) + "; MIN:" + Plain(_minFramerateLast) +
           "; MAX:" + Plain(_maxFramerateLast);
}

void QorvFps::OnFrame() {
    const float delta = engine::Time::deltaTime();
    if (!(delta > 0.0f)) return;
    smoothed_frame_time_ = smoothed_frame_time_ > 0.0f
                               ? smoothed_frame_time_ + (delta - smoothed_frame_time_) * kSmoothing
                               : delta;
    // Settle exactly on a steady delta instead of creeping toward it for ever (1 / t is cut to
    // a whole number, so a hair above the delta would read one frame per second too low).
    if (std::fabs(smoothed_frame_time_ - delta) < kSettle) smoothed_frame_time_ = delta;

    if (_timer <= 0.0f) {
        if (_framesPassed > 0.0f) {
            _minFramerateLast = _minFramerate;
            _maxFramerateLast = _maxFramerate;
            _avgFramerate = std::trunc(_fpsTotal / _framesPassed);
            _minFramerate = _maxFramerate;
        } else {
            _minFramerate = _maxFramerateLast;
        }
        _maxFramerate = 0.0f;
        _fpsTotal = 0.0f;
        _framesPassed = 0.0f;
        _timer = refresh;
    }

    const float rate = std::trunc(1.0f / smoothed_frame_time_);
    _fpsTotal += rate;
    _framesPassed += 1.0f;
    _timer -= smoothed_frame_time_;
    if (rate < _minFramerate)
        _minFramerate = rate;
    else if (rate > _maxFramerate)
        _maxFramerate = rate;
}

void QorvFps::OnDrawOverlay() {
    engine::OverlayStyle style;
    style.fontSize = 20;
    engine::Overlay::Label(engine::Rect(5, 40, 100, 25), OverlayText(), style);
}

}  // namespace Qorv::QorvCore
