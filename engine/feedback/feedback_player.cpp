/*
 * Runs a feedback sequence against scaled time. Play freezes the effects into a shared snapshot,
 * sorts the indices of the active ones by start and runs those due at once; Advance later takes
 * the rest from the front of that queue. An effect can call back into this player, so both loops
 * compare run_ with the value they began with and leave when a nested Play or Stop has changed it.
 * Tweens that effects start are kept as handles so that Stop can kill them.
 */
#include "engine/feedback/feedback_player.h"

#include <algorithm>
#include <numeric>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/feedback/feedback_events.h"
#include "engine/feedback/feedback_module.h"
#include "engine/feedback/floating_text.h"
#include "engine/math/easing.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"

namespace engine {

float FeedbackEffect::Length() const {
    // A negative duration counts as 0, so it cannot pull the end of the run before the effect's
    // start.
    return kind == FeedbackKind::Tween ? std::max(0.0f, duration) : 0.0f;
}

Object* FeedbackPlayer::owner() const {
    if (Object* o = owner_.get()) return o;
    // Without a live owner set through Initialize, the player's own object stands in, as long as
    // the player is alive.
    return IsAlive() ? &gameObject() : nullptr;
}

void FeedbackPlayer::Initialize(Object* owner) {
    owner_ = Ref<Object>(owner);
    // The sequence is copied, not referenced, so later edits to this player's effects leave the
    // shared asset unchanged. A player with effects of its own ignores the sequence.
    if (effects.empty())
        if (FeedbackSequence* shared = sequence.get()) effects = shared->effects;
    initialized_ = true;
}

void FeedbackPlayer::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("FeedbackPlayer on '" + name() + "': not active; Play does nothing");
        return;
    }
    // An earlier explicit Initialize is respected; repeating it here without an argument would
    // drop the owner it set.
    if (!initialized_) Initialize();
    const uint64_t run = ++run_;
    running_ = std::make_shared<const std::vector<FeedbackEffect>>(effects);
    // This local reference keeps the list alive if an effect calls Play and thereby replaces
    // running_.
    const auto snapshot = running_;
    pending_.clear();
    busy_until_ = 0.0;
    for (size_t i = 0; i < snapshot->size(); ++i) {
        const FeedbackEffect& e = (*snapshot)[i];
        if (!e.active) continue;
        pending_.push_back(i);
        // The run lasts until the latest end of its active effects. A tween at 0.5 lasting 0.25
        // and a sound at 0.6 give max(0.75, 0.6) = 0.75 seconds.
        busy_until_ = std::max(busy_until_, static_cast<double>(std::max(0.0f, e.start)) +
                                                static_cast<double>(e.Length()));
    }
    // Advance stops at the first effect that is not yet due, so the queue must be ordered by
    // start. The stable sort keeps list order for equal starts.
    std::stable_sort(pending_.begin(), pending_.end(), [&](size_t a, size_t b) {
        return (*snapshot)[a].start < (*snapshot)[b].start;
    });
    // Only finished tweens are forgotten. Those still active from an earlier run stay listed, so a
    // later Stop kills them too.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const TweenHandle& h) { return !h.IsActive(); }),
                  tweens_.end());
    play_time_us_ = Time::timeUs();
    playing_ = true;
    if (FeedbackModule* module = FeedbackModule::Current()) {
        module->Add(*this);
    } else {
        Log::Error("FeedbackPlayer on '" + name() +
                   "': the feedback module is not installed; only time-zero effects run");
    }
    while (!pending_.empty() && (*snapshot)[pending_.front()].start <= 0.0f) {
        // The index leaves the queue before its effect runs, so an effect that throws is not run
        // again.
        const size_t i = pending_.front();
        pending_.erase(pending_.begin());
        Guarded([&] { Run((*snapshot)[i]); });
        // The effect may have destroyed this player, or restarted or stopped it; in each case
        // pending_ no longer belongs to this call.
        if (!IsAlive() || run_ != run) return;
    }
    // With nothing pending and no tween duration to wait for, the run ends inside Play.
    if (pending_.empty() && busy_until_ <= 0.0) playing_ = false;
}

void FeedbackPlayer::Advance() {
    if (!playing_) return;
    const uint64_t run = run_;
    const auto snapshot = running_;
    // Times are in microseconds: a Play at 2000000 and a frame at 2400000 give 0.4 seconds, so an
    // effect with start 0.5 waits for a later frame. A long frame can make several effects due,
    // and the loop runs them all in order.
    const double elapsed = static_cast<double>(Time::timeUs() - play_time_us_) * 1e-6;
    while (!pending_.empty()) {
        const size_t i = pending_.front();
        if (static_cast<double>((*snapshot)[i].start) > elapsed) break;
        pending_.erase(pending_.begin());
        Guarded([&] { Run((*snapshot)[i]); });
        if (!IsAlive() || run_ != run) return;
    }
    if (pending_.empty() && elapsed >= busy_until_) playing_ = false;
}

void FeedbackPlayer::Stop() {
    // Changing the run number makes a Play or Advance loop further up the call stack return after
    // its current effect.
    ++run_;
    pending_.clear();
    playing_ = false;
    for (TweenHandle& h : tweens_)
        h.Kill(false);
    tweens_.clear();
}

void FeedbackPlayer::OnDeactivated() {
    Stop();
}

void FeedbackPlayer::OnDestroyed() {
    Stop();
}

int FeedbackPlayer::SetActiveByLabel(std::string_view label, bool active) {
    int count = 0;
    // This edits the player's own list, not the snapshot of the current run. Before initialisation
    // the effects of a shared sequence are not in this list yet, so they are not found; the
    // lookups below share this limit.
    for (FeedbackEffect& e : effects) {
        if (e.label != label) continue;
        e.active = active;
        ++count;
    }
    return count;
}

FeedbackEffect* FeedbackPlayer::FindFirst(FeedbackKind kind) {
    // The pointer returned leads into the effects vector and is invalid once that vector
    // reallocates or is replaced.
    for (FeedbackEffect& e : effects)
        if (e.kind == kind) return &e;
    return nullptr;
}

FeedbackEffect* FeedbackPlayer::FindByLabel(std::string_view label) {
    for (FeedbackEffect& e : effects)
        if (e.label == label) return &e;
    return nullptr;
}

bool FeedbackPlayer::SetFloatingText(std::string text) {
    FeedbackEffect* e = FindFirst(FeedbackKind::FloatingText);
    if (!e) return false;
    e->text = std::move(text);
    return true;
}

Object* FeedbackPlayer::TargetOf(const FeedbackEffect& effect) const {
    // Slot 0 means that no target was ever assigned, which is the only case that falls back to the
    // owner.
    if (effect.target.slot() == 0) return owner();
    return effect.target.get();  // none once destroyed: never the owner instead
}

void FeedbackPlayer::Run(const FeedbackEffect& effect) {
    const bool needs_target =
        effect.kind == FeedbackKind::SetActive || effect.kind == FeedbackKind::Tween ||
        effect.kind == FeedbackKind::Particles || effect.kind == FeedbackKind::FloatingText;
    // The target is resolved when the effect runs, not at Play, so an object destroyed in between
    // is noticed here. Sound, Invoke and GameEvent go ahead without one.
    Object* target = needs_target ? TargetOf(effect) : nullptr;
    if (needs_target && !target) {
        Log::Error("FeedbackPlayer on '" + name() + "': the target of effect '" + effect.label +
                   "' is gone; the effect is skipped");
        return;
    }
    switch (effect.kind) {
        case FeedbackKind::SetActive: target->SetActive(effect.value); break;
        case FeedbackKind::Sound: {
            SoundEffectRequest request;
            request.clip = effect.clip;
            request.clipName = effect.clip ? effect.clip->name() : effect.clipName;
            request.mixerGroup = effect.mixerGroup;
            request.volume = effect.volume;
            request.pitch = effect.pitch;
            FeedbackEvents::RaiseSoundEffect(request);
            break;
        }
        case FeedbackKind::Tween: RunTween(effect, *target); break;
        case FeedbackKind::Particles: {
            if (!target->activeSelf()) target->SetActive(true);
            for (ParticleSystem* system : target->GetComponentsInChildren<ParticleSystem>())
                system->Play(false);
            break;
        }
        case FeedbackKind::FloatingText: RunFloatingText(effect, *target); break;
        case FeedbackKind::Invoke: effect.action.Raise(); break;
        case FeedbackKind::GameEvent: FeedbackEvents::RaiseGameEvent(effect.eventName); break;
    }
}

void FeedbackPlayer::RunTween(const FeedbackEffect& e, Object& target) {
    Transform& t = target.transform();
    // An unknown ease name does not cancel the tween; it is logged and this default applies.
    Ease ease = Ease::OutQuad;
    if (auto parsed = ParseEase(e.ease)) {
        ease = *parsed;
    } else {
        Log::Error("FeedbackPlayer on '" + name() + "': effect '" + e.label +
                   "' names the unknown ease '" + e.ease + "'; OutQuad is used");
    }
    TweenHandle h;
    switch (e.tween) {
        case FeedbackTween::Move:
            // The start value is set before the tween is created, so that the tween sets out from
            // it. The other cases keep the same order.
            if (e.useFrom) t.SetPosition(e.from);
            h = Tweens::Move(t, e.to, e.duration).SetEase(ease);
            break;
        case FeedbackTween::LocalMove:
            if (e.useFrom) t.SetLocalPosition(e.from);
            h = Tweens::LocalMove(t, e.to, e.duration).SetEase(ease);
            break;
        case FeedbackTween::Scale:
            if (e.useFrom) t.SetLocalScale(e.from);
            h = Tweens::Scale(t, e.to, e.duration).SetEase(ease);
            break;
        case FeedbackTween::Jump:
            if (e.useFrom) t.SetLocalPosition(e.from);
            h = Tweens::LocalJump(t, e.to, e.power, e.jumps, e.duration).SetEase(ease);
            break;
        case FeedbackTween::PunchScale:  // punches keep their own linear shape
            if (e.useFrom) t.SetLocalScale(e.from);
            h = Tweens::PunchScale(t, e.to, e.duration, e.vibrato, e.elasticity);
            break;
        case FeedbackTween::PunchPosition:
            if (e.useFrom) t.SetLocalPosition(e.from);
            h = Tweens::PunchPosition(t, e.to, e.duration, e.vibrato, e.elasticity);
            break;
    }
    // A tween that is already over needs no handle, as there is nothing left for Stop to kill.
    if (h.IsActive()) tweens_.push_back(h);
}

void FeedbackPlayer::RunFloatingText(const FeedbackEffect& e, Object& target) {
    const glm::vec3 position = target.transform().position() + e.offset;
    Object* spawned = nullptr;
    if (Object* text_template = e.textTemplate.get()) {
        spawned = World::Current().Instantiate(*text_template, position,
                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    } else {
        spawned = Object::Create("FloatingText");
        spawned->transform().SetPosition(position);
    }
    if (!spawned) return;
    // A template may bring its own view, on itself or on a child; a second one is added only when
    // none is found.
    auto* view = spawned->GetComponentInChildren<FloatingTextView>(true);
    if (!view) view = spawned->AddComponent<FloatingTextView>();
    view->Show(e.text, e.lifetime);
    FloatingTextRequest request{e.text, position, e.lifetime};
    FeedbackEvents::FloatingText().Raise(request);
}

}  // namespace engine
