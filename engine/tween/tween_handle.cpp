/*
 * Turns calls on a handle into changes of the tween that its id names. The id is looked up again
 * through the current world's module in each call, so a handle holds no pointer that could outlive
 * the tween. Ease, completion callback, target and pause state are written straight into the core,
 * while delay, loops and sequence building first pass a check that the tween has not started and
 * is not nested. Setters return the handle even when nothing was found or changed, so a chain of
 * calls runs on.
 */
#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_module.h"

namespace engine {
namespace {

using tween_detail::SequenceCore;
using tween_detail::TweenCore;

// Id 0, which a default-made handle carries, is answered without a lookup. A tween whose owner is
// gone can still be returned here, which is why IsActive and IsPlaying test `dead` as well.
TweenCore* Core(uint64_t id) {
    TweenModule* module = TweenModule::Current();
    return module && id ? module->Find(id) : nullptr;
}

// Timing may only change before the first frame the tween plays.
bool Editable(TweenCore* core, const char* op) {
    if (!core) return false;
    if (core->started || core->parent) {
        Log::Warning(std::string("Tween.") + op +
                     ": the tween has started or is inside a sequence; it is not changed");
        return false;
    }
    return true;
}

// The cast yields null both for a missing tween and for an id that names a plain tween, so those
// cases end silently; the warning is kept for a real sequence that is too late to change.
SequenceCore* EditableSequence(uint64_t id, const char* op) {
    auto* sequence = dynamic_cast<SequenceCore*>(Core(id));
    if (!sequence) return nullptr;
    if (sequence->started || sequence->parent) {
        Log::Warning(std::string("Sequence.") + op +
                     ": the sequence has started or is nested; it is not changed");
        return nullptr;
    }
    return sequence;
}

}  // namespace

bool TweenHandle::IsActive() const {
    TweenCore* core = Core(id_);
    return core && !core->dead;
}

bool TweenHandle::IsPlaying() const {
    TweenCore* core = Core(id_);
    return core && !core->dead && !core->Root().paused;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenCore* core = Core(id_)) core->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    TweenCore* core = Core(id_);
    // Both fields are set because TweenModule::Add has already copied the delay into delay_left,
    // and delay_left is what the frame loop counts down. A negative delay becomes 0.
    if (Editable(core, "SetDelay")) core->delay = core->delay_left = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    TweenCore* core = Core(id_);
    if (!Editable(core, "SetLoops")) return *this;
    // Zero passes are raised to one and every negative count is stored as -1: 0 gives 1, -5 gives
    // -1.
    core->loops = loops < 0 ? -1 : std::max(1, loops);
    core->loop_type = type;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (TweenCore* core = Core(id_)) core->on_complete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetTarget(const EngineObject& target) {
    if (TweenCore* core = Core(id_)) {
        // The address serves as identity for KillAll, while the Ref tells whether the object still
        // exists. Both replace what the tween was made with.
        core->target = &target;
        core->owner = Ref<EngineObject>(&target);
        core->has_owner = true;
    }
    return *this;
}

TweenHandle& TweenHandle::Pause() {
    if (TweenCore* core = Core(id_)) core->paused = true;
    return *this;
}

TweenHandle& TweenHandle::Play() {
    if (TweenCore* core = Core(id_)) core->paused = false;
    return *this;
}

float TweenHandle::Duration(bool include_loops) const {
    TweenCore* core = Core(id_);
    if (!core) return 0.0f;
    return static_cast<float>(include_loops ? core->Span() : core->duration);
}

void TweenHandle::Kill(bool complete) {
    if (TweenModule* module = TweenModule::Current()) module->Kill(id_, complete);
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    SequenceCore* sequence = EditableSequence(id_, "Append");
    if (!sequence) return *this;
    const double at = sequence->duration;
    // Current() can be dereferenced because EditableSequence has just found the sequence through
    // that module. last_start moves only if nesting worked: appending at 1.5 s makes a following
    // Join start at 1.5 s too, while a refused Append leaves the join point as it was.
    if (TweenModule::Current()->Nest(*sequence, tween.id(), at, "Append"))
        sequence->last_start = at;
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (SequenceCore* sequence = EditableSequence(id_, "AppendInterval"))
        sequence->ExtendTo(sequence->duration + std::max(0.0f, seconds));
    return *this;
}

// last_start is left alone, so several Join calls in a row all start together with the tween
// appended before them.
SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (SequenceCore* sequence = EditableSequence(id_, "Join"))
        TweenModule::Current()->Nest(*sequence, tween.id(), sequence->last_start, "Join");
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float at, const TweenHandle& tween) {
    if (SequenceCore* sequence = EditableSequence(id_, "Insert"))
        TweenModule::Current()->Nest(*sequence, tween.id(), std::max(0.0f, at), "Insert");
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (SequenceCore* sequence = EditableSequence(id_, "AppendCallback"))
        sequence->AddCallback(sequence->duration, std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float at, std::function<void()> callback) {
    if (SequenceCore* sequence = EditableSequence(id_, "InsertCallback"))
        sequence->AddCallback(std::max(0.0f, at), std::move(callback));
    return *this;
}

}  // namespace engine
