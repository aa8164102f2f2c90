#pragma once
// The haptics library: preset patterns. Headless, every play is recorded; a test can script the
// next plays to throw, as the real library may.
#include <string>
#include <vector>

#include "engine/base/field_table.h"

namespace sdk {

enum class HapticTypes {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};
RW_ENUM_NAMES(HapticTypes, Selection, Success, Warning, Failure, LightImpact, MediumImpact,
              HeavyImpact, RigidImpact, SoftImpact)

const char* ToString(HapticTypes type);

class Haptics {
public:
    // Plays a preset; throws std::runtime_error when a failure was scripted.
    static void Play(HapticTypes type);
    static const std::vector<HapticTypes>& played();
    // The next `count` plays throw.
    static void FailNext(int count = 1);
    static void Reset();
};

}  // namespace sdk
