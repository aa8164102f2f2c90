/*
 * Owns the top-level tweens, moves them once per frame and takes them out when they complete, are
 * killed or lose their owner. Removal has two steps: Remove marks a tween and its nested ones
 * killed and forgets their ids, then Compact frees the memory once busy_ is back at zero.
 * OnAnimate and Complete raise busy_ around their work, because callbacks they run may kill, add
 * or nest tweens while the list is being walked. Nested tweens leave the list but keep their id
 * entry, so their handles still resolve.
 */
#include "engine/tween/tween_module.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/world.h"

namespace engine {
namespace {

using tween_detail::SequenceCore;
using tween_detail::TweenCore;

// Ids are unique for the whole run, so a handle from an earlier world never names a new tween.
uint64_t NextId() {
    static uint64_t next = 0;
    // The first id is 1, which leaves 0 free to mean a handle without a tween.
    return ++next;
}

}  // namespace

TweenModule* TweenModule::Current() {
    return World::HasCurrent() ? World::Current().FindModule<TweenModule>() : nullptr;
}

TweenHandle TweenModule::Add(std::unique_ptr<TweenCore> tween) {
    tween->id = NextId();
    tween->delay_left = tween->delay;
    // The raw pointer stays valid when tweens_ grows, since the vector moves the unique_ptrs and
    // not the tweens they own.
    by_id_[tween->id] = tween.get();
    const uint64_t id = tween->id;
    tweens_.push_back(std::move(tween));
    ++started_;
    return TweenHandle(id);
}

TweenCore* TweenModule::Find(uint64_t id) const {
    auto it = by_id_.find(id);
    return it == by_id_.end() || it->second->killed ? nullptr : it->second;
}

size_t TweenModule::activeCount() const {
    return static_cast<size_t>(std::count_if(
        tweens_.begin(), tweens_.end(), [](const auto& t) { return t && !t->killed && !t->dead; }));
}

void TweenModule::Remove(TweenCore& tween) {
    tween.ForEach([this](TweenCore& t) {
        t.killed = true;
        by_id_.erase(t.id);
    });
}

void TweenModule::Compact() {
    // Erasing while an outer OnAnimate or Complete is at work would shift the indices it walks and
    // could destroy the tween whose callback is running. The outermost of them calls Compact again
    // at its end.
    if (busy_ > 0) return;
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const auto& t) { return !t || t->killed; }),
                  tweens_.end());
}

void TweenModule::Complete(TweenCore& tween) {
    ++busy_;
    const bool alive = !tween.dead && !tween.OwnerGone();
    if (alive) {
        // Gives an endless tween a finite Span() that ends with the pass being played: with a
        // duration of 1 s and a position of 2.5 s it is in pass 2, so loops becomes 3 and the jump
        // goes to 3 s.
        if (tween.loops < 0) tween.loops = static_cast<int>(tween.PassOf(tween.position)) + 1;
        tween.delay_left = 0.0;
        GuardedCall([&] { tween.GoTo(tween.Span(), true); });
    }
    // Comes before the callback, so inside on_complete the handle is already inactive and a Kill
    // of the same id finds nothing. The object itself lives on until Compact, as busy_ is still
    // raised.
    Remove(tween);
    if (alive && tween.on_complete) GuardedCall(tween.on_complete);
    --busy_;
    Compact();
}

void TweenModule::Kill(uint64_t id, bool complete) {
    TweenCore* tween = Find(id);
    if (!tween) return;
    if (tween->parent) {
        Log::Warning("Tweens: a tween inside a sequence is killed with its sequence, not alone");
        return;
    }
    if (complete) {
        Complete(*tween);
        return;
    }
    Remove(*tween);
    Compact();
}

int TweenModule::KillAll(const void* target, bool complete) {
    // Ids are gathered first because Kill may run callbacks and compact the list, which would
    // break a loop over tweens_. An id that such a callback has already killed is simply not
    // found, yet it still counts in the result.
    std::vector<uint64_t> ids;
    for (const auto& t : tweens_)
        if (t && !t->killed && t->target == target) ids.push_back(t->id);
    for (uint64_t id : ids)
        Kill(id, complete);
    return static_cast<int>(ids.size());
}

bool TweenModule::Nest(SequenceCore& sequence, uint64_t child_id, double at, const char* op) {
    TweenCore* child = Find(child_id);
    const std::string where = std::string("Sequence.") + op + ": ";
    if (sequence.started || sequence.parent) {
        Log::Warning(where + "the sequence has started or is nested; it is not changed");
        return false;
    }
    if (!child || child == &sequence || child->parent || child->started) {
        Log::Warning(where + "only a new, unplayed top-level tween can be added");
        return false;
    }
    auto slot = std::find_if(tweens_.begin(), tweens_.end(),
                             [child](const auto& t) { return t.get() == child; });
    if (slot == tweens_.end()) return false;
    if (child->loops < 0) {
        Log::Error(where + "a tween with endless loops plays once inside a sequence");
        // With endless loops Span() would be infinite, which has no place on a finite timeline.
        child->loops = 1;
    }
    // The slot is emptied rather than erased because a callback may be nesting tweens while
    // OnAnimate walks the list by index. That is why loops over tweens_ test for null.
    std::unique_ptr<TweenCore> owned = std::move(*slot);  // the slot stays empty until compacted
    sequence.Add(at, std::move(owned));
    return true;
}

void TweenModule::OnAnimate() {
    const double delta = static_cast<double>(Time::deltaUs()) * 1e-6;
    ++busy_;
    const size_t count = tweens_.size();  // tweens made during the pass start next frame
    for (size_t i = 0; i < count; ++i) {
        // The pointer is fetched by index in each round, since a callback that adds tweens can
        // reallocate the vector.
        TweenCore* t = tweens_[i].get();
        if (!t || t->killed || t->paused) continue;
        if (t->dead || t->OwnerGone()) {
            Remove(*t);
            continue;
        }
        double step = delta;
        if (t->delay_left > 0.0) {
            // What is left of the frame after the delay goes into playing: a 16 ms step with 10 ms
            // of delay left moves the tween by 6 ms. If the two are equal, the delay ends now and
            // movement begins next frame.
            if (step <= t->delay_left) {
                t->delay_left -= step;
                continue;
            }
            step -= t->delay_left;
            t->delay_left = 0.0;
        }
        const double span = t->Span();
        // Clamping makes `to` equal to the span on the last frame, so the test for the end below
        // needs no tolerance. An endless tween has an infinite span and does not reach it.
        const double to = std::min(t->position + step, span);
        if (!Guarded([&] { t->GoTo(to, false); })) {
            Remove(*t);
            continue;
        }
        // Callbacks run by GoTo may have killed this tween or destroyed its owner; in both cases
        // its on_complete must not run.
        if (t->killed) continue;
        if (t->dead) {
            Remove(*t);
            continue;
        }
        if (to >= span) {
            Remove(*t);
            if (t->on_complete) GuardedCall(t->on_complete);
        }
    }
    --busy_;
    Compact();
}

void TweenModule::DropTweensOf(const EngineObject& gone) {
    const Ref<EngineObject> ref(&gone);
    if (!ref) return;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        TweenCore* t = tweens_[i].get();
        if (!t || t->killed) continue;
        // Nested tweens are marked dead one by one, so a sequence keeps playing when just a child
        // has lost its owner. The whole of it goes only if the top-level tween itself is tied to
        // the object.
        t->ForEach([&](TweenCore& c) {
            if (c.has_owner && c.owner == ref) c.dead = true;
        });
        if (t->dead) Remove(*t);
    }
    Compact();
}

void TweenModule::OnObjectDestroyed(Object& object) {
    DropTweensOf(object);
}

void TweenModule::OnComponentDestroyed(Component& component) {
    DropTweensOf(component);
}

void InstallTweenModule(World& world) {
    if (!world.FindModule<TweenModule>()) world.InstallModule(std::make_unique<TweenModule>());
}

}  // namespace engine
