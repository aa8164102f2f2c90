#pragma once
// Handles of tweens and sequences (made by the factories in tweens.h).
//
// A handle names its tween by id and never dangles: once the tween has completed, been killed or
// lost its target, IsActive() is false and every operation on the handle does nothing.
//
// Timing (the tween module, frame phase 9, before animators and feedback):
// - Each frame every playing top-level tween advances by the frame's scaled delta: first
//   through its delay, then through its loops. A tween made before the tween phase of a frame
//   moves in that phase already; one made during the phase (in a callback) waits a frame.
// - A tweener reads its start value when it first plays (after its delay; inside a sequence,
//   when the sequence's playhead reaches it), so tweens chained in a sequence start where the
//   previous one ended.
// - Loops: SetLoops(n) plays n passes, -1 endlessly. Restart jumps back to the start value for
//   each pass; Yoyo plays every second pass backwards (the ease mirrored), so an even count ends
//   at the start value. The delay is waited once, before the first pass.
// - Ends are exact: the last frame writes the end value itself (or the start value for an even
//   yoyo count), not a float approximation of it.
// - OnComplete runs once, in the frame the last pass ends; endless tweens never complete. After
//   it the tween is gone (IsActive() false).
// - Kill(complete = false) removes the tween where it is, without OnComplete. With complete =
//   true it first jumps to its end (endless tweens: the end of the pass being played) and then
//   runs OnComplete; callbacks inside a killed sequence do not run.
// - Tweens inside a sequence belong to it: their own delay moves their start on the sequence's
//   timeline, endless loops there are refused (played once) and they cannot be killed alone.
// - Setters that change timing (SetDelay, SetLoops) and sequence building only work before the
//   tween first plays; later calls write a warning and change nothing.
#include <cstdint>
#include <functional>

#include "engine/math/easing.h"

namespace engine {

class EngineObject;
class Transform;

enum class LoopType { Restart, Yoyo };

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}

    uint64_t id() const { return id_; }
    // Playing or waiting (not completed, killed or dropped with its target).
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;

    // The curve of each pass (default OutQuad; shakes and punches Linear). A sequence plays its
    // timeline linearly and ignores it.
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& OnComplete(std::function<void()> callback);
    // Ties the tween to an object (component, scene object or asset): it is dropped without
    // callbacks when that object is destroyed, and KillAll(object) finds it.
    TweenHandle& SetTarget(const EngineObject& target);
    TweenHandle& Pause();
    TweenHandle& Play();

    // Seconds of one pass, and of all passes (infinity for endless loops); 0 when inactive.
    float Duration(bool include_loops = true) const;

    void Kill(bool complete = false);

    friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

protected:
    uint64_t id_ = 0;
};

class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(uint64_t id) : TweenHandle(id) {}

    // Places `tween` at the end of the timeline.
    SequenceHandle& Append(const TweenHandle& tween);
    // Lengthens the timeline by `seconds` of nothing.
    SequenceHandle& AppendInterval(float seconds);
    // Places `tween` at the start of the last appended (or joined) tween.
    SequenceHandle& Join(const TweenHandle& tween);
    // Places `tween` at `at` seconds from the sequence's start.
    SequenceHandle& Insert(float at, const TweenHandle& tween);
    // Runs `callback` when the playhead reaches the end of the timeline as it is now.
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float at, std::function<void()> callback);
};

}  // namespace engine
