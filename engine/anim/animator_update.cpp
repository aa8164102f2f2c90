// The animator's update: entering and leaving states, playheads, events and transitions.
#include <algorithm>
#include <cmath>

#include "engine/anim/animation_events.h"
#include "engine/anim/animation_module.h"
#include "engine/anim/animator.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/world.h"

namespace engine {
namespace {

// Passes of a looping clip walked in one update; earlier passes of a longer span are skipped.
constexpr long long kMaxPasses = 64;

// Calls f(absolute_time) for every point `offset + k * period` (k >= 0; only k = 0 when period
// is 0) inside the span (from, to], or [from, to] with include_from, in increasing order.
// Stops early when f returns false.
template <class F>
bool ForEachPoint(double offset, double period, double from, double to, bool include_from, F&& f) {
    // With include_from off the start is open, so a point landing exactly on one update's `to` is
    // not seen again when the next update starts there.
    auto inside = [&](double t) { return (include_from ? t >= from : t > from) && t <= to; };
    if (period <= 0.0) return !inside(offset) || f(offset);
    // One extra step on each side absorbs rounding in the division; inside() then decides exactly.
    // With offset 0.54, period 0.6 and span (1.1, 1.2], k runs 0 to 2 and only 1.14 is reported.
    long long first = static_cast<long long>(std::floor((from - offset) / period)) - 1;
    const long long last = static_cast<long long>(std::floor((to - offset) / period)) + 1;
    first = std::max({first, 0LL, last - kMaxPasses - 2});
    for (long long k = first; k <= last; ++k) {
        const double t = offset + static_cast<double>(k) * period;
        if (inside(t) && !f(t)) return false;
    }
    return true;
}

}  // namespace

// --- the update -------------------------------------------------------------------------------

void Animator::OnActivated() {
    if (auto* module = AnimationModule::Current()) {
        module->Add(*this);
    } else {
        Report("module", "Animator on '" + name() +
                             "': the animation module is not installed; the animator stays still");
    }
}

void Animator::OnDeactivated() {
    // The playing state is forgotten here unless it is kept; a kept state goes on from its old
    // playhead, because Update enters a state only while current_.state is negative.
    if (auto* module = AnimationModule::Current()) module->Remove(*this);
    if (!keep_state_on_disable_) ResetRuntime();
}

// The epoch taken at the start tells, after each round of callbacks, whether the runtime was
// rebuilt under this call; if so the rest of the update is dropped. A state entered here also
// advances by this same delta.
void Animator::Update(double deltaSeconds) {
    if (!definition_ || !IsAlive()) return;
    const uint64_t epoch = epoch_;
    if (current_.state < 0) {
        Request first{definition_->default_state, 0.0, 0.0, false};
        // Only the state and start time of the request count here: there is no source state to
        // blend from, so its duration is ignored.
        if (pending_) first = *pending_;
        pending_.reset();
        current_ = {first.state, first.start_time};
        entered_now_ = true;
        if (!Enter(first.state, first.start_time)) return;
    } else if (pending_) {
        if (!ApplyRequest()) return;
    }
    if (!Still(epoch) || !AdvanceStates(std::max(0.0, deltaSeconds) * speed_)) return;
    TakeTransitions();
}

// Callers set current_ or blend_ before calling this, so behaviours already see the new state. The
// hash is read up front because a behaviour may replace the controller.
bool Animator::Enter(int state, double start_time) {
    const uint64_t epoch = epoch_;
    const int hash = definition_->states[state].short_hash;
    for (size_t i = 0; i < behaviours_[state].size(); ++i) {
        AnimStateBehaviour* b = behaviours_[state][i].get();
        Guarded([&] { b->OnAnimStateEnter(*this, hash); });
        if (!Still(epoch)) return false;
    }
    // The span [start, start] raises just the events at exactly the start time; AdvanceStates then
    // uses an open start, so they are not raised twice.
    return FireEvents(state, start_time, start_time, true);
}

bool Animator::Exit(int state) {
    const uint64_t epoch = epoch_;
    const int hash = definition_->states[state].short_hash;
    for (size_t i = 0; i < behaviours_[state].size(); ++i) {
        AnimStateBehaviour* b = behaviours_[state][i].get();
        Guarded([&] { b->OnAnimStateExit(*this, hash); });
        if (!Still(epoch)) return false;
    }
    return true;
}

// The old state exits while current_ still names it. When Exit fails, current_ must stay
// untouched, since it may already belong to a rebuilt runtime.
bool Animator::SwitchTo(int state, double start_time) {
    if (current_.state >= 0 && !Exit(current_.state)) return false;
    current_ = {state, start_time};
    entered_now_ = true;
    return Enter(state, start_time);
}

bool Animator::StartBlend(int state, double duration) {
    blend_ = Blend{{state, 0.0}, duration, 0.0};
    return Enter(state, 0.0);
}

// Needs a running blend. The source exits first, then the destination takes over with its playhead
// as it stands; it was entered in StartBlend and is not entered again.
bool Animator::FinishBlend() {
    if (!Exit(current_.state)) return false;
    current_ = blend_->next;
    blend_.reset();
    return true;
}

bool Animator::ApplyRequest() {
    // Copied and cleared before any callback runs, so a Play made from a behaviour or receiver
    // stays queued for the next update.
    const Request request = *pending_;
    pending_.reset();
    if (blend_ && !FinishBlend()) return false;
    // Tested after the blend has ended, so a plain Play of the blend's destination lets it carry
    // on instead of restarting it.
    if (request.skip_if_current && current_.state == request.state) return true;
    if (request.duration > 0.0) return StartBlend(request.state, request.duration);
    return SwitchTo(request.state, request.start_time);
}

// `delta` already includes the animator's speed; each state's own factor is applied on top. Blend
// time uses `delta` alone: at animator speed 2, a 0.4 s blend lasts 0.2 s of frame time.
bool Animator::AdvanceStates(double delta) {
    const auto& states = definition_->states;
    const double from = current_.time;
    const double to = from + delta * states[current_.state].speed;
    current_.time = to;
    // A state that has just started includes its start point, so an exit time lying exactly there
    // still counts.
    advance_ = {from, to, entered_now_};
    entered_now_ = false;
    if (!FireEvents(current_.state, from, to, false)) return false;
    if (!blend_) return true;
    const double next_from = blend_->next.time;
    const double next_to = next_from + delta * states[blend_->next.state].speed;
    blend_->next.time = next_to;
    if (!FireEvents(blend_->next.state, next_from, next_to, false)) return false;
    blend_->elapsed += delta;
    if (blend_->elapsed < blend_->duration) return true;
    if (!FinishBlend()) return false;
    // The destination is now the current state, so exit times tested later in this update must use
    // the span it advanced, not the source's.
    advance_ = {next_from, next_to, false};
    return true;
}

bool Animator::FireEvents(int state, double from, double to, bool include_from) {
    const AnimatorStateDef& s = definition_->states[state];
    if (s.clip.events.empty()) return true;
    const uint64_t epoch = epoch_;
    // Copy what the loop needs: a receiver may replace the controller.
    const auto definition = definition_;
    // Period 0 makes a clip that does not loop raise each event at one absolute time, although its
    // playhead keeps growing past the end.
    const double period = s.clip.loop ? s.clip.length : 0.0;
    // Walk pass by pass so events come out in time order across wraps.
    const double first_pass = period > 0.0 ? std::max(0.0, std::floor(from / period) - 1) : 0.0;
    const double last_pass = period > 0.0 ? std::floor(to / period) + 1 : 0.0;
    // With length 1 and a span from 0 to 100, last_pass is 101 and the walk starts at pass 35;
    // events of earlier passes are dropped.
    const double skip = std::max(first_pass, last_pass - static_cast<double>(kMaxPasses) - 2);
    for (double pass = skip; pass <= last_pass; pass += 1.0) {
        for (const AnimationEventDef& e : s.clip.events) {
            // For length 0.6, an event at 0.3 and the span (0.5, 1.6], the candidates are 0.3,
            // 0.9, 1.5 and 2.1; 0.9 and 1.5 are raised.
            const double t = pass * period + e.time;
            if (!((include_from ? t >= from : t > from) && t <= to)) continue;
            const auto result = AnimationEvents::Dispatch(gameObject(), e);
            if (!Still(epoch)) return false;
            if (!result.problem.empty()) {
                Report("eventarg:" + e.function,
                       "Animator on '" + name() + "': state '" + s.name + "': " + result.problem);
            } else if (result.receivers == 0) {
                Report("event:" + e.function, "Animator on '" + name() + "': animation event '" +
                                                  e.function + "' of state '" + s.name +
                                                  "' has no receiver");
            }
        }
        if (period <= 0.0) break;
    }
    return true;
}

bool Animator::ExitPointPassed(const AnimatorTransitionDef& t) const {
    const AnimatorStateDef& s = definition_->states[current_.state];
    const double length = s.clip.length;
    // An exit time below 1 recurs in every pass of a looping clip. From 1 up it is a single point:
    // 2.5 on a 0.6 s clip is passed once, at 1.5 s.
    const bool periodic = s.clip.loop && t.exit_time < 1.0;
    bool passed = false;
    ForEachPoint(t.exit_time * length, periodic ? length : 0.0, advance_.from, advance_.to,
                 advance_.include_from, [&](double) {
                     passed = true;
                     return false;
                 });
    return passed;
}

bool Animator::ConditionsHold(const AnimatorTransitionDef& t) const {
    using M = AnimatorConditionMode;
    // All conditions must hold; an empty list holds, which leaves the decision to the exit time.
    for (const AnimatorConditionDef& c : t.conditions) {
        const ParameterValue& v = parameters_[c.parameter];
        const AnimatorParameterType type = definition_->parameters[c.parameter].type;
        // Float parameters compare in float, so a threshold of 0.1 equals SetFloat(0.1f).
        const bool is_float = type == AnimatorParameterType::Float;
        const auto greater = [&] {
            return is_float ? v.f > static_cast<float>(c.threshold) : v.i > c.threshold;
        };
        const auto less = [&] {
            return is_float ? v.f < static_cast<float>(c.threshold) : v.i < c.threshold;
        };
        bool holds = false;
        switch (c.mode) {
            case M::If: holds = v.b; break;
            case M::IfNot: holds = !v.b; break;
            case M::Greater: holds = greater(); break;
            case M::Less: holds = less(); break;
            // The threshold is truncated to int, so 2.9 compares as 2; Greater and Less on an int
            // keep the fraction.
            case M::Equals: holds = v.i == static_cast<int>(c.threshold); break;
            case M::NotEqual: holds = v.i != static_cast<int>(c.threshold); break;
        }
        if (!holds) return false;
    }
    return true;
}

bool Animator::TakeTransitions() {
    if (blend_ || current_.state < 0) return true;
    const int state = current_.state;
    for (bool any_pass : {true, false}) {
        for (const AnimatorTransitionDef& t : definition_->transitions) {
            const bool is_any = t.from == AnimatorTransitionDef::kAnyState;
            if (is_any != any_pass || (!is_any && t.from != state)) continue;
            if (is_any && t.to == state && !t.can_transition_to_self) continue;
            // The exit point counts only in the update that passes it. If the conditions fail
            // then, a looping clip gets another chance in its next pass when the exit time is
            // below 1.
            if (t.has_exit_time && !ExitPointPassed(t)) continue;
            if (!ConditionsHold(t)) continue;
            // Cleared before the switch, so a trigger set again by an enter or exit callback
            // survives for a later update. Triggers this transition does not test stay set.
            for (const AnimatorConditionDef& c : t.conditions)
                if (definition_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
                    parameters_[c.parameter].b = false;
            const int to = t.to;  // `t` dies with the definition if a callback replaces it
            if (t.duration > 0.0) return StartBlend(to, t.duration);
            return SwitchTo(to, 0.0);
        }
    }
    return true;
}

}  // namespace engine
