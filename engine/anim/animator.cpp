/*
 * Holds an animator's controller definition, parameter values and playback requests. Setting a
 * controller or copying an animator rebuilds the runtime state and makes new behaviour instances.
 * Parameter calls resolve a hash to an index and check its type before touching a value. Play and
 * the cross-fades do not switch state themselves: they go through Queue, which stores one pending
 * request. Misuse is logged once per problem key, and the call then does nothing or returns a
 * neutral value.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "engine/anim/animation_module.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/world.h"

namespace engine {

// Copies the set-up but not the playback: the copy starts with default parameter values, no blend
// and no pending request.
Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      definition_(other.definition_),
      speed_(other.speed_),
      update_mode_(other.update_mode_),
      keep_state_on_disable_(other.keep_state_on_disable_) {
    ResetRuntime();
    reported_ = other.reported_;  // the original already reported its controller's problems
    // Must follow the copy of reported_, or unknown behaviour types the source has already logged
    // would be logged again.
    MakeBehaviours();
}

Animator::~Animator() = default;

void Animator::SetController(const AnimatorController* asset) {
    SetController(asset ? asset->definition() : nullptr);
    // Assigned last because the overload called above resets controller to null.
    controller = Ref<AnimatorController>(asset);
}

void Animator::SetController(std::shared_ptr<const AnimatorControllerDefinition> definition) {
    controller = nullptr;
    definition_ = std::move(definition);
    // Forgets old reports so that problems in the new controller are logged even when their keys
    // match earlier ones.
    reported_.clear();
    ResetRuntime();
    MakeBehaviours();
}

void Animator::ResetRuntime() {
    // Invalidates epochs taken earlier, so Still returns false for work begun before the reset.
    ++epoch_;
    parameters_.clear();
    if (definition_) {
        // Values are pushed in definition order, so an index from FindParameter fits both lists.
        for (const auto& p : definition_->parameters) {
            ParameterValue v;
            v.f = p.default_float;
            v.i = p.default_int;
            // A trigger starts unset even if its definition carries a true default.
            v.b = p.type == AnimatorParameterType::Bool && p.default_bool;
            parameters_.push_back(v);
        }
    }
    current_ = {};
    blend_.reset();
    pending_.reset();
    advance_ = {};
    entered_now_ = false;
}

void Animator::MakeBehaviours() {
    behaviours_.clear();
    if (!definition_) return;
    // One list per state, at the state's own index; a state without behaviours keeps an empty
    // list.
    behaviours_.resize(definition_->states.size());
    for (size_t s = 0; s < definition_->states.size(); ++s) {
        const AnimatorStateDef& state = definition_->states[s];
        for (const std::string& type : state.behaviours) {
            if (auto b = AnimStateBehaviours::Create(type)) {
                behaviours_[s].push_back(std::move(b));
            } else {
                // The key holds only the type, so an unknown type used by several states is logged
                // once, naming the first of them.
                Report("behaviour:" + type, "Animator on '" + name() + "': state '" + state.name +
                                                "' names the unknown behaviour type '" + type +
                                                "'");
            }
        }
    }
}

void Animator::Report(const std::string& key, const std::string& text) const {
    // insert reports true only for a new key, which limits each problem to one log line until the
    // controller changes.
    if (reported_.insert(key).second) Log::Error(text);
}

// For code that calls out and then continues: it holds only while the animator is alive and has
// not been reset since the epoch was read.
bool Animator::Still(uint64_t epoch) const {
    return IsAlive() && epoch_ == epoch;
}

// --- parameters -------------------------------------------------------------------------------

int Animator::ParameterIndex(int hash, Kind kind, const char* op, std::string_view name) const {
    // Shared check behind the parameter setters and getters. It returns -1 after reporting a
    // problem, on which setters change nothing and getters return zero or false.
    const std::string label =
        name.empty() ? "with hash " + std::to_string(hash) : "'" + std::string(name) + "'";
    if (!definition_) {
        // Queue uses the same key, so parameter and playback calls without a controller share a
        // single report.
        Report("nocontroller",
               "Animator on '" + this->name() + "': " + op + " without a controller");
        return -1;
    }
    const int index = definition_->FindParameter(hash);
    if (index < 0) {
        // The operation is not part of the key: a missing parameter is reported once, whichever
        // call meets it first.
        Report(std::string("param:") + std::to_string(hash),
               "Animator on '" + this->name() + "': " + op + ": no parameter " + label);
        return -1;
    }
    const AnimatorParameterType type = definition_->parameters[index].type;
    bool fits = false;
    switch (kind) {
        case Kind::Float: fits = type == AnimatorParameterType::Float; break;
        case Kind::Int: fits = type == AnimatorParameterType::Int; break;
        case Kind::Bool:
            // Bool calls also accept triggers, since both keep their value in b. The reverse is
            // refused: SetTrigger on a Bool parameter is reported as a type mismatch.
            fits = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            break;
        case Kind::Trigger: fits = type == AnimatorParameterType::Trigger; break;
    }
    if (!fits) {
        // Here the operation is part of the key, so SetFloat and GetFloat on the same wrong
        // parameter each get a report.
        Report(std::string("type:") + op + std::to_string(hash), "Animator on '" + this->name() +
                                                                     "': " + op + ": parameter " +
                                                                     label + " is of another type");
        return -1;
    }
    return index;
}

void Animator::SetFloat(int hash, float value) {
    const int i = ParameterIndex(hash, Kind::Float, "SetFloat", {});
    if (i >= 0) parameters_[i].f = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    const int i = ParameterIndex(StringToHash(name), Kind::Float, "SetFloat", name);
    if (i >= 0) parameters_[i].f = value;
}
float Animator::GetFloat(int hash) const {
    const int i = ParameterIndex(hash, Kind::Float, "GetFloat", {});
    return i >= 0 ? parameters_[i].f : 0.0f;
}
float Animator::GetFloat(std::string_view name) const {
    const int i = ParameterIndex(StringToHash(name), Kind::Float, "GetFloat", name);
    return i >= 0 ? parameters_[i].f : 0.0f;
}
void Animator::SetInteger(int hash, int value) {
    const int i = ParameterIndex(hash, Kind::Int, "SetInteger", {});
    if (i >= 0) parameters_[i].i = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    const int i = ParameterIndex(StringToHash(name), Kind::Int, "SetInteger", name);
    if (i >= 0) parameters_[i].i = value;
}
int Animator::GetInteger(int hash) const {
    const int i = ParameterIndex(hash, Kind::Int, "GetInteger", {});
    return i >= 0 ? parameters_[i].i : 0;
}
int Animator::GetInteger(std::string_view name) const {
    const int i = ParameterIndex(StringToHash(name), Kind::Int, "GetInteger", name);
    return i >= 0 ? parameters_[i].i : 0;
}
void Animator::SetBool(int hash, bool value) {
    const int i = ParameterIndex(hash, Kind::Bool, "SetBool", {});
    if (i >= 0) parameters_[i].b = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    const int i = ParameterIndex(StringToHash(name), Kind::Bool, "SetBool", name);
    if (i >= 0) parameters_[i].b = value;
}
bool Animator::GetBool(int hash) const {
    const int i = ParameterIndex(hash, Kind::Bool, "GetBool", {});
    return i >= 0 && parameters_[i].b;
}
bool Animator::GetBool(std::string_view name) const {
    const int i = ParameterIndex(StringToHash(name), Kind::Bool, "GetBool", name);
    return i >= 0 && parameters_[i].b;
}
void Animator::SetTrigger(int hash) {
    const int i = ParameterIndex(hash, Kind::Trigger, "SetTrigger", {});
    // Setting a trigger that is already set changes nothing, as it is a flag and not a count.
    if (i >= 0) parameters_[i].b = true;
}
void Animator::SetTrigger(std::string_view name) {
    const int i = ParameterIndex(StringToHash(name), Kind::Trigger, "SetTrigger", name);
    if (i >= 0) parameters_[i].b = true;
}
void Animator::ResetTrigger(int hash) {
    const int i = ParameterIndex(hash, Kind::Trigger, "ResetTrigger", {});
    if (i >= 0) parameters_[i].b = false;
}
void Animator::ResetTrigger(std::string_view name) {
    const int i = ParameterIndex(StringToHash(name), Kind::Trigger, "ResetTrigger", name);
    if (i >= 0) parameters_[i].b = false;
}
bool Animator::HasParameter(int hash) const {
    // Asks the definition directly, so probing for a missing parameter logs nothing.
    return definition_ && definition_->FindParameter(hash) >= 0;
}

// --- states -----------------------------------------------------------------------------------

bool Animator::HasState(int stateHash) const {
    return definition_ && definition_->FindState(stateHash) >= 0;
}

bool Animator::StateHasHash(int state, int hash) const {
    // The state may be -1 when nothing is playing, so the range is checked before indexing.
    if (!definition_ || state < 0 || state >= static_cast<int>(definition_->states.size()))
        return false;
    const AnimatorStateDef& s = definition_->states[state];
    return s.short_hash == hash || s.full_hash == hash;
}

double Animator::LengthOf(int state) const {
    // A negative state counts as length zero, which lets Play and CrossFade compute times before
    // Queue reports an unknown state.
    if (!definition_ || state < 0) return 0.0;
    return definition_->states[state].clip.length;
}

void Animator::Queue(int stateHash, double seconds, double start_time, bool skip_if_current,
                     const char* op) {
    if (!definition_) {
        Report("nocontroller", "Animator on '" + name() + "': " + op + " without a controller");
        return;
    }
    const int state = definition_->FindState(stateHash);
    if (state < 0) {
        Report("state:" + std::to_string(stateHash), "Animator on '" + name() + "': " + op +
                                                         ": no state with hash " +
                                                         std::to_string(stateHash));
        return;
    }
    // There is one pending slot, so a later request replaces an earlier one that has not been
    // taken up. Negative durations and start times become zero.
    pending_ = Request{state, std::max(0.0, seconds), std::max(0.0, start_time), skip_if_current};
}

void Animator::Play(int stateHash, float normalizedTime) {
    const int state = definition_ ? definition_->FindState(stateHash) : -1;
    const bool from_start = normalizedTime < 0.0f;
    // Turns a fraction of the clip into seconds: 0.5 of a 2-second clip starts at 1.0. A negative
    // value means the beginning and also sets the skip-if-current flag, which an explicit 0 does
    // not.
    const double start = from_start ? 0.0 : normalizedTime * LengthOf(state);
    Queue(stateHash, 0.0, start, from_start, "Play");
}

void Animator::CrossFade(int stateHash, float normalizedDuration) {
    // The duration is a fraction of the state being left, not of the target: 0.25 with a 2-second
    // source blends for 0.5 seconds. Before any state has started, the default state serves as the
    // source.
    const int source =
        current_.state >= 0 ? current_.state : (definition_ ? definition_->default_state : -1);
    Queue(stateHash, normalizedDuration * LengthOf(source), 0.0, false, "CrossFade");
}

void Animator::CrossFadeInFixedTime(int stateHash, float seconds) {
    // The duration is already in seconds, so no clip length is applied.
    Queue(stateHash, seconds, 0.0, false, "CrossFadeInFixedTime");
}

AnimatorStateInfo Animator::InfoFor(const Playback& p) const {
    AnimatorStateInfo info;
    if (!definition_ || p.state < 0) return info;
    const AnimatorStateDef& s = definition_->states[p.state];
    info.shortNameHash = s.short_hash;
    info.fullPathHash = s.full_hash;
    info.length = s.clip.length;
    info.loop = s.clip.loop;
    info.speed = s.speed;
    // Not wrapped here: a time of 3 seconds in a 2-second clip gives 1.5. The division relies on a
    // clip length above zero.
    info.normalizedTime = static_cast<float>(p.time / s.clip.length);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo() const {
    if (!definition_) return {};
    if (current_.state >= 0) return InfoFor(current_);
    // Before the first state starts, describes the one due to play: the pending request with its
    // start time, or else the default state at zero. Callers thus get usable information right
    // after setting a controller.
    Playback first{pending_ ? pending_->state : definition_->default_state,
                   pending_ ? pending_->start_time : 0.0};
    return InfoFor(first);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo() const {
    // Outside a blend there is no next state, so the info keeps its default values.
    return blend_ ? InfoFor(blend_->next) : AnimatorStateInfo{};
}

std::string Animator::currentStateName() const {
    if (!definition_ || current_.state < 0) return {};
    return definition_->states[current_.state].name;
}

}  // namespace engine
