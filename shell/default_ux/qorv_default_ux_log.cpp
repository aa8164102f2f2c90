/*
 * Joins prefix and message into a new string for each line, so the caller's view need only stay
 * valid during the call.
 */
#include "shell/default_ux/qorv_default_ux_log.h"

#include <string>

#include "engine/base/log.h"

namespace QorvDefaultUX::Scripts {

void QorvDefaultUxLog::Info(std::string_view message) {
    engine::Log::Info(std::string(kPrefix) + ": " + std::string(message));
}

void QorvDefaultUxLog::Error(std::string_view message) {
    engine::Log::Error(std::string(kPrefix) + ": " + std::string(message));
}

}  // namespace QorvDefaultUX::Scripts
