/*
 * Queues the retention detector's LoadLocal on the loader's first-priority list through a start-up
 * table entry.
 */
#include "analytics_providers/qorv_retention_detector_startup.h"

#include "analytics/qorv_retention_detector.h"
#include "shell/bootstrap/qorv_loader.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics {

void RegisterRetentionDetectorAtStartup() {
    Core::QorvLoader::AppendFirstPriority(&QorvRetentionDetector::LoadLocal);
}

engine::StartupModule QorvRetentionDetectorStartupModule() {
    // Default-constructed, with just the name and registration stage filled in.
    engine::StartupModule module;
    module.name = "QorvRetentionDetector";
    module.register_at_startup = &RegisterRetentionDetectorAtStartup;
    return module;
}

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics
