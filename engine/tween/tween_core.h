#pragma once
// Internal to engine/tween: the tween objects behind the handles. Game code uses tween.h and
// tweens.h.
//
// Every tween is evaluated by position: GoTo(t) puts it where it is at its own time t (delay
// excluded, loops included), so loops, yoyo and sequences need no incremental state beyond the
// start values a tweener captures when it first plays.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/base/block_pool.h"
#include "engine/base/handle.h"
#include "engine/math/easing.h"
#include "engine/tween/tween.h"

namespace engine::tween_detail {

inline constexpr double kEndless = std::numeric_limits<double>::infinity();

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Tweens come and go all through play, on the main thread: their storage is pooled, so
    // starting one allocates nothing once the pool is warm.
    static void* operator new(std::size_t size) {
        return detail::MainThreadBlocks().Allocate(size);
    }
    static void operator delete(void* tween, std::size_t size) noexcept {
        detail::MainThreadBlocks().Free(tween, size);
    }

    uint64_t id = 0;
    // Settings.
    double delay = 0.0;
    double duration = 0.0;  // one loop
    int loops = 1;          // -1: endless
    LoopType loop_type = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::function<void()> on_complete;
    const void* target = nullptr;  // identity for KillAll
    Ref<EngineObject> owner;       // the tween dies with it (when set)
    bool has_owner = false;

    // State.
    class SequenceCore* parent = nullptr;  // set while nested in a sequence
    bool started = false;                  // first GoTo done (start values captured)
    bool killed = false;                   // removed (top level) or dropped with its sequence
    bool dead = false;                     // its owner was destroyed: it writes nothing more
    bool paused = false;
    double delay_left = 0.0;
    double position = 0.0;

    double Span() const { return loops < 0 ? kEndless : duration * loops; }
    bool OwnerGone() const { return has_owner && !owner; }
    TweenCore& Root();
    // Index of the loop pass that time t lies in (the last pass at the very end).
    int64_t PassOf(double t) const;

    // Moves the playhead to `to` (in [0, Span()]). Callbacks nested inside run unless `silent`;
    // the tween's own OnComplete is its caller's business.
    virtual void GoTo(double to, bool silent) = 0;
    // Calls f(core) for this tween and every tween nested in it.
    virtual void ForEach(const std::function<void(TweenCore&)>& f) { f(*this); }
};

// A tween of one value: Capture reads the start, Apply writes the value for linear progress
// `u` (in [0, 1] within the current pass, direction applied) and eased progress `e`; e is
// exactly 0 and 1 at the ends, where Apply writes the start and end values exactly.
class Tweener : public TweenCore {
public:
    void GoTo(double to, bool silent) override;

protected:
    virtual void Capture() = 0;
    virtual void Apply(double u, double e) = 0;
};

class SequenceCore final : public TweenCore {
public:
    struct Entry {
        double start = 0.0;
        std::unique_ptr<TweenCore> tween;  // or a callback
        std::function<void()> callback;
        uint64_t order = 0;
    };

    // Adds at `start` (a nested tween's delay is folded into its start).
    void Add(double start, std::unique_ptr<TweenCore> tween);
    void AddCallback(double time, std::function<void()> callback);
    void ExtendTo(double end) {
        if (end > duration) duration = end;
    }
    double last_start = 0.0;  // where Join places a tween

    void GoTo(double to, bool silent) override;
    void ForEach(const std::function<void(TweenCore&)>& f) override;

private:
    void Insert(Entry entry);
    void Rewind();
    void UnRewind();
    // Plays one pass's local span forward [from, to] (from excluded unless include_from) or
    // backward [to, from) (to < from); false once the root was killed by a callback.
    bool Forward(double from, double to, bool include_from, bool silent);
    bool Backward(double from, double to, bool silent);
    bool Fire(const std::function<void()>& callback);

    std::vector<Entry> entries_;  // by start, then insertion
    uint64_t next_order_ = 0;
    int64_t pass_ = -1;  // the pass whose entry has been handled
};

}  // namespace engine::tween_detail
