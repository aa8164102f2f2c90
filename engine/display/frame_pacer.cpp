/*
 * Paces frames to a fixed period and returns the time since the previous frame in microseconds.
 * NextFrame sleeps until the deadline unless present_waits_ is set, then moves the deadline on.
 * Time and sleeping go through the two functions given to the constructor.
 */
#include "engine/display/frame_pacer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

FramePacer::FramePacer(double refresh_hz, bool present_waits, Clock clock, Sleep sleep)
    : period_us_(static_cast<int64_t>(std::llround(
          1e6 / (std::isfinite(refresh_hz) && refresh_hz > 0 ? refresh_hz : kDefaultRefreshHz)))),
      present_waits_(present_waits),
      clock_(std::move(clock)),
      sleep_(std::move(sleep)) {
    // A rate above 2 MHz would round the period down to 0.
    period_us_ = std::max<int64_t>(period_us_, 1);
}

FramePacer::FramePacer(double refresh_hz, bool present_waits)
    : FramePacer(
          refresh_hz, present_waits,
          [] {
              return std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::steady_clock::now().time_since_epoch())
                  .count();
          },
          [](int64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }) {}

int64_t FramePacer::NextFrame() {
    int64_t now = clock_();
    // The first call has no earlier frame to measure from, so it reports one period.
    if (!started_) {
        started_ = true;
        last_start_ = now;
        deadline_ = now + period_us_;
        return period_us_;
    }
    if (!present_waits_ && now < deadline_) {
        sleep_(deadline_ - now);
        now = clock_();
    }
    const int64_t delta = std::clamp<int64_t>(now - last_start_, 1, kMaxFrameDeltaUs);
    last_start_ = now;
    // Advancing from the old deadline keeps small oversleeps from adding up. With a period of
    // 16667, waking at 16900 for deadline 16667 still gives 33334 next; waking at 40000 restarts
    // from there, giving 56667.
    deadline_ += period_us_;
    if (deadline_ <= now) deadline_ = now + period_us_;
    return delta;
}

}  // namespace engine
