#pragma once
// The retention detector's start-up hook: at the earliest start-up stage it appends
// QorvRetentionDetector::LoadLocal to the loader's first-priority list, so the stored install
// and last-login times are in the detector's statics once the loader's additional systems run.
#include "engine/base/world.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics {

// The detector's RegisterAtStartup: appends LoadLocal to SystemsInitializeFuncListFirstPriority
// (logged and dropped when that list has already been released).
void RegisterRetentionDetectorAtStartup();

// The start-up table entry "QorvRetentionDetector" (only its registration stage acts).
engine::StartupModule QorvRetentionDetectorStartupModule();

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics
