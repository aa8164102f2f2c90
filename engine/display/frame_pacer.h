#pragma once
// Real time for the window: one frame per display refresh, and the wall time each frame took
// as its simulated delta.
// NextFrame() waits (unless the display's present already waits for the refresh) until one
// refresh period after the previous frame's start, then returns the wall time since that
// start, at most kMaxFrameDeltaUs: after a stall (a dragged window, a debugger) the game
// resumes instead of leaping ahead. A frame that overran its period starts the next at once
// and the schedule restarts from it, so late frames are not followed by a burst. The first
// frame's delta is one period.
#include <cstdint>
#include <functional>

namespace engine {

inline constexpr int64_t kMaxFrameDeltaUs = 100'000;
inline constexpr double kDefaultRefreshHz = 60.0;

class FramePacer {
public:
    using Clock = std::function<int64_t()>;  // steady microseconds
    using Sleep = std::function<void(int64_t us)>;

    // A refresh rate that is not a positive number counts as kDefaultRefreshHz.
    FramePacer(double refresh_hz, bool present_waits, Clock clock, Sleep sleep);
    // The machine's steady clock and sleep.
    FramePacer(double refresh_hz, bool present_waits);

    int64_t NextFrame();
    int64_t periodUs() const { return period_us_; }

private:
    int64_t period_us_;
    bool present_waits_;
    Clock clock_;
    Sleep sleep_;
    bool started_ = false;
    int64_t last_start_ = 0;
    int64_t deadline_ = 0;
};

}  // namespace engine
