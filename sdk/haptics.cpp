/*
 * Records haptic plays in one process-wide state, or throws while scripted failures remain.
 */
#include "sdk/haptics.h"

#include <stdexcept>

namespace sdk {
namespace {

struct HapticsState {
    std::vector<HapticTypes> played;
    // Failures still to be thrown by Play; independent of any World, so the count lasts until
    // used, replaced or Reset.
    int failures = 0;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

}  // namespace

const char* ToString(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection: return "Selection";
        case HapticTypes::Success: return "Success";
        case HapticTypes::Warning: return "Warning";
        case HapticTypes::Failure: return "Failure";
        case HapticTypes::LightImpact: return "LightImpact";
        case HapticTypes::MediumImpact: return "MediumImpact";
        case HapticTypes::HeavyImpact: return "HeavyImpact";
        case HapticTypes::RigidImpact: return "RigidImpact";
        case HapticTypes::SoftImpact: return "SoftImpact";
    }
    return "?";
}

void Haptics::Play(HapticTypes type) {
    auto& s = State();
    // A failed play uses up one failure and is not recorded: after FailNext(2), two plays throw
    // and the third is added to the list.
    if (s.failures > 0) {
        --s.failures;
        throw std::runtime_error(std::string("haptics: could not play ") + ToString(type));
    }
    s.played.push_back(type);
}

const std::vector<HapticTypes>& Haptics::played() {
    return State().played;
}
void Haptics::FailNext(int count) {
    // Replaces the remaining count instead of adding to it; 0 or less cancels the failures.
    State().failures = count;
}
void Haptics::Reset() {
    State() = HapticsState{};
}

}  // namespace sdk
