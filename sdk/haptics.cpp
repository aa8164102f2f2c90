/*
 * Records each haptic preset played in one process-wide list, unless a scripted failure makes the
 * play throw first; Reset clears both.
 */
#include "sdk/haptics.h"

#include <stdexcept>

namespace sdk {
namespace {

struct HapticsState {
    std::vector<HapticTypes> played;
    int failures = 0;
};

HapticsState& State() {
    static HapticsState state;
    return state;
}

}  // namespace

const char* ToString(HapticTypes type) {
    return engine::EnumNameOr(type, "?");
}

void Haptics::Play(HapticTypes type) {
    auto& s = State();
    // A failing play uses up one scripted failure and throws before push_back, so played() omits
    // it.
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
    State().failures = count;
}
void Haptics::Reset() {
    State() = HapticsState{};
}

}  // namespace sdk
