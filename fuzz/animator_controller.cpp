// Animator controllers: every index of an accepted controller is in range (default state,
// transition ends, condition parameters), clips and events keep their documented bounds, each
// condition's mode fits its parameter's type, and every state and parameter is found by its hash.
#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_controller.h"
#include "fuzz/fuzz_support.h"

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorParameterType;

// A Trigger can only be tested with If; IfNot is for Bool alone. Floats take Greater and Less but
// not the equality modes, so Equals on a Float parameter gives false while Equals on an Int gives
// true.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case AnimatorConditionMode::IfNot: return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual: return type == AnimatorParameterType::Int;
    }
    // Reached only when the mode holds a value outside the cases above; such a mode fits no type.
    return false;
}

}  // namespace

RW_FUZZ_QUIET_LOG_AT_START()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = rwfuzz::Bytes(data, size);
    // With the last argument false, malformed text yields a discarded value instead of an
    // exception, which would end the run on ordinary bad input.
    const auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) return 0;
    const auto def = engine::AnimatorControllerDefinition::FromJson(json, "fuzz.json");
    if (!def) return 0;

    // Indices in the definition are signed, so the sizes are made signed too; compared with an
    // unsigned size, a negative index would turn into a huge positive one.
    const int states = static_cast<int>(def->states.size());
    const int parameters = static_cast<int>(def->parameters.size());
    RW_FUZZ_CHECK(states > 0);
    RW_FUZZ_CHECK(def->default_state >= 0 && def->default_state < states);
    for (const auto& state : def->states) {
        // Asks only that some state answers to the hash, not that it is this one, so two states
        // with the same hash still pass.
        RW_FUZZ_CHECK(def->FindState(state.short_hash) >= 0);
        RW_FUZZ_CHECK(def->FindState(state.full_hash) >= 0);
        RW_FUZZ_CHECK(std::isfinite(state.speed) && state.speed >= 0);
        const auto& clip = state.clip;
        RW_FUZZ_CHECK(std::isfinite(clip.length) && clip.length > 0);
        for (const auto& event : clip.events)
            RW_FUZZ_CHECK(event.time >= 0 && event.time <= clip.length);
        // Events at equal times are allowed: 0.2, 0.2, 0.5 counts as sorted, 0.5, 0.2 does not.
        RW_FUZZ_CHECK(std::is_sorted(clip.events.begin(), clip.events.end(),
                                     [](const auto& a, const auto& b) { return a.time < b.time; }));
    }
    for (const auto& parameter : def->parameters)
        RW_FUZZ_CHECK(def->FindParameter(parameter.hash) >= 0);
    for (const auto& transition : def->transitions) {
        // The any-state marker is valid only as a source; the target below must be a real state.
        RW_FUZZ_CHECK(transition.from == engine::AnimatorTransitionDef::kAnyState ||
                      (transition.from >= 0 && transition.from < states));
        RW_FUZZ_CHECK(transition.to >= 0 && transition.to < states);
        RW_FUZZ_CHECK(!transition.conditions.empty() || transition.has_exit_time);
        // The exit time need only be finite, so it may be negative or above 1; the duration may be
        // 0 but not negative.
        RW_FUZZ_CHECK(std::isfinite(transition.exit_time) && std::isfinite(transition.duration) &&
                      transition.duration >= 0);
        for (const auto& condition : transition.conditions) {
            // Must stay ahead of the next check, which indexes the parameter list with this value;
            // a failed check aborts, so a bad index is never used.
            RW_FUZZ_CHECK(condition.parameter >= 0 && condition.parameter < parameters);
            RW_FUZZ_CHECK(ModeFits(condition.mode, def->parameters[condition.parameter].type));
        }
    }
    return 0;
}
