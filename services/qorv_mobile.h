#pragma once
// The start-up stub of the mobile-services module. At the earliest start-up stage it logs the
// stage and appends one action (made once per run and reused) to the loader's first-priority
// list; when the loader runs it, the action logs that the package is starting and then that it
// has started, and does nothing else. Every line goes through QorvLog::Log under "QorvMobile",
// which prints nothing.
#include <string_view>

#include "engine/base/world.h"

class QorvMobile {
public:
    static constexpr std::string_view kLogSystem = "QorvMobile";

    static void RegisterAtStartup();
    static void Log(std::string_view message);
};

// The start-up table entry "QorvMobile" (only its registration stage acts).
engine::StartupModule QorvMobileStartupModule();
