/*
 * Places tweens by absolute position: a caller hands GoTo a time and the tween works out its loop
 * pass, its direction and the value to write. A plain tweener captures its start value on its
 * first GoTo and then computes each value from the position alone. A sequence splits a step into
 * loop passes and sends each piece through Forward or Backward, which move the nested tweens by
 * their own GoTo and run callbacks in timeline order. A callback may kill the root tween, so a
 * false result travels up and stops the walk at once.
 */
#include "engine/tween/tween_core.h"

#include <algorithm>
#include <cmath>

#include "engine/base/world.h"

namespace engine::tween_detail {
namespace {

// Loop passes a sequence walks in one step; earlier ones of a longer step are skipped.
constexpr int64_t kMaxPasses = 64;

}  // namespace

// Pause and kill state are read from the outermost sequence, so nested code climbs to it; a
// top-level tween is its own root.
TweenCore& TweenCore::Root() {
    TweenCore* t = this;
    while (t->parent)
        t = t->parent;
    return *t;
}

// A boundary belongs to the later pass, except at the very end: with duration 2 and 3 loops, t = 4
// gives pass 2, and t = 6 gives floor 3, clamped back to 2. Endless tweens (loops -1) skip the
// upper clamp.
int64_t TweenCore::PassOf(double t) const {
    if (duration <= 0.0) return 0;
    auto pass = static_cast<int64_t>(std::floor(t / duration));
    if (pass < 0) pass = 0;
    if (loops > 0 && pass > loops - 1) pass = loops - 1;
    return pass;
}

void Tweener::GoTo(double to, bool /*silent*/) {
    if (dead) return;
    if (OwnerGone()) {
        dead = true;
        return;
    }
    // The start value is read once; later passes and rewinds reuse it, which is what lets GoTo(0)
    // restore the original value.
    if (!started) {
        started = true;
        Capture();
    }
    position = to;
    // A zero duration keeps u at 1, so an instant tween writes its end value without dividing by
    // zero.
    double u = 1.0;
    if (duration > 0.0) {
        const int64_t pass = PassOf(to);
        const double frac =
            std::clamp((to - static_cast<double>(pass) * duration) / duration, 0.0, 1.0);
        // Odd yoyo passes mirror the progress. With duration 2 and 2 loops, to = 4 lies in pass 1
        // with frac 1, so u is 0 and the start value is written.
        u = (loop_type == LoopType::Yoyo && pass % 2 == 1) ? 1.0 - frac : frac;
    }
    // The ends bypass the curve and the float conversion, so rounding in Evaluate cannot leave the
    // value slightly off.
    const double e =
        u <= 0.0 ? 0.0
                 : (u >= 1.0 ? 1.0 : static_cast<double>(Evaluate(ease, static_cast<float>(u))));
    Apply(u, e);
}

void SequenceCore::Insert(Entry entry) {
    // upper_bound lands after entries with an equal start, so ties keep their insertion order:
    // adding 1 to starts 0, 1, 1, 3 puts it at index 3.
    auto at = std::upper_bound(entries_.begin(), entries_.end(), entry.start,
                               [](double start, const Entry& e) { return start < e.start; });
    entries_.insert(at, std::move(entry));
}

void SequenceCore::Add(double start, std::unique_ptr<TweenCore> tween) {
    tween->parent = this;
    // A tween added at 2 with delay 0.5 and span 1 starts at 2.5 and stretches the timeline to at
    // least 3.5. Its span must be finite here, which Nest ensures by replacing endless loops.
    start += tween->delay;
    tween->delay = 0.0;
    tween->delay_left = 0.0;
    ExtendTo(start + tween->Span());
    Entry entry;
    entry.start = start;
    entry.tween = std::move(tween);
    Insert(std::move(entry));
}

void SequenceCore::AddCallback(double time, std::function<void()> callback) {
    ExtendTo(time);
    Entry entry;
    entry.start = time;
    entry.callback = std::move(callback);
    Insert(std::move(entry));
}

// Parents come before children, and nested sequences recurse, so one call reaches a whole tree;
// removal depends on this to unregister every id.
void SequenceCore::ForEach(const std::function<void(TweenCore&)>& f) {
    f(*this);
    for (Entry& e : entries_)
        if (e.tween) e.tween->ForEach(f);
}

bool SequenceCore::Fire(const std::function<void()>& callback) {
    if (callback) GuardedCall(callback);
    // Callers must stop on false. The entries are still in memory then, because the module frees
    // nothing while it is playing.
    return !Root().killed;
}

// Runs from last to first so that, when several tweens drive the same value, the earliest one
// writes its start value last and wins. Unstarted tweens have captured nothing and are left alone.
void SequenceCore::Rewind() {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->tween && it->tween->started && !it->tween->dead) it->tween->GoTo(0.0, true);
}

// Silently puts the children at their end state, from which a Restart pass can be played in
// reverse.
void SequenceCore::UnRewind() {
    Forward(0.0, duration, true, true);
}

bool SequenceCore::Forward(double from, double to, bool include_from, bool silent) {
    for (size_t k = 0; k < entries_.size(); ++k) {
        Entry& e = entries_[k];
        if (!e.tween) {
            const bool inside = (include_from ? e.start >= from : e.start > from) && e.start <= to;
            if (inside && !silent && !Fire(e.callback)) return false;
            continue;
        }
        TweenCore& child = *e.tween;
        // A child ahead of the playhead is not touched, so it captures its start value only after
        // earlier entries have written theirs.
        if (child.dead || to < e.start) continue;
        const double span = child.Span();
        const double child_to = std::clamp(to - e.start, 0.0, span);
        const bool was_started = child.started;
        const double before = child.position;
        // A child already in place is not written again; otherwise a finished tween would
        // overwrite a later one on the same value in each step.
        if (was_started && before == child_to) continue;
        child.GoTo(child_to, silent);
        if (Root().killed) return false;
        if (child.dead) continue;
        // True just on the step that reaches the end: with span 2, moving from 1.5 to 2 completes.
        const bool completes = (!was_started || before < span) && child_to >= span;
        if (completes && !silent && !Fire(child.on_complete)) return false;
    }
    return true;
}

bool SequenceCore::Backward(double from, double to, bool silent) {
    // Reverse order undoes later entries first, so the earliest tween has the final say on a
    // shared value.
    for (size_t k = entries_.size(); k-- > 0;) {
        Entry& e = entries_[k];
        if (!e.tween) {
            // The starting point is excluded because the playhead was already there: from 3 to 2
            // runs a callback at 2 but not one at 3.
            const bool inside = e.start < from && e.start >= to;
            if (inside && !silent && !Fire(e.callback)) return false;
            continue;
        }
        TweenCore& child = *e.tween;
        if (!child.started || child.dead) continue;
        const double child_to = std::clamp(to - e.start, 0.0, child.Span());
        if (child.position == child_to) continue;
        child.GoTo(child_to, silent);
        if (Root().killed) return false;
    }
    return true;
}

void SequenceCore::GoTo(double to, bool silent) {
    if (dead) return;
    if (OwnerGone()) {
        dead = true;
        return;
    }
    if (!started) {
        started = true;
        pass_ = -1;
    }
    const double from = position;
    position = to;
    if (duration <= 0.0) {  // an instant: its callbacks run once
        if (pass_ < 0) {
            pass_ = 0;
            Forward(0.0, 0.0, true, silent);
        }
        return;
    }
    const bool yoyo = loop_type == LoopType::Yoyo;
    if (to >= from) {
        const int64_t last = PassOf(to);
        // Limits the work of a very long step by starting near its last pass.
        const int64_t first = std::max(PassOf(from), last - kMaxPasses);
        for (int64_t i = first; i <= last; ++i) {
            // pass_ remembers which pass has been entered, so a step that stops exactly on a
            // boundary runs the callbacks at time 0 once and the next step does not repeat them.
            const bool entering = i > pass_;
            if (entering) {
                if (i > 0 && !yoyo) Rewind();
                pass_ = i;
            }
            // Cuts the step down to this pass's local time. With duration 2, a step from 1.5 to
            // 2.5 plays 1.5 to 2 in pass 0 and 0 to 0.5 in pass 1; if pass 1 is a yoyo pass, it
            // runs backward from 2 to 1.5.
            const double base = static_cast<double>(i) * duration;
            const double a = std::clamp(std::max(from, base) - base, 0.0, duration);
            const double b = std::clamp(std::min(to, base + duration) - base, 0.0, duration);
            const bool reversed = yoyo && i % 2 == 1;
            // Yoyo passes after the first start where the previous pass ended, whose callbacks
            // at that point have already run.
            const bool ok = reversed ? Backward(duration - a, duration - b, silent)
                                     : Forward(a, b, entering && (i == 0 || !yoyo), silent);
            if (!ok) return;
        }
        return;
    }
    // Backwards: only when a parent sequence plays this one in reverse.
    const int64_t first = PassOf(from);
    const int64_t last = PassOf(to);
    for (int64_t i = first; i >= last; --i) {
        if (i < pass_) {
            // Entering an earlier Restart pass means starting from its end, so the children are
            // moved there first. Yoyo passes meet at the same point and need no jump.
            if (!yoyo) UnRewind();
            pass_ = i;
        }
        const double base = static_cast<double>(i) * duration;
        const double a = std::clamp(std::min(from, base + duration) - base, 0.0, duration);
        const double b = std::clamp(std::max(to, base) - base, 0.0, duration);
        const bool reversed = yoyo && i % 2 == 1;
        const bool ok =
            reversed ? Forward(duration - a, duration - b, false, silent) : Backward(a, b, silent);
        if (!ok) return;
    }
}

}  // namespace engine::tween_detail
