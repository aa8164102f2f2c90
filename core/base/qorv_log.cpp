/*
 * Builds error text in FormatError and passes it to the engine's error log; exceptions go to the
 * engine as they are, with no tag or colour added. The plain and warning overloads have empty
 * bodies.
 */
#include "core/base/qorv_log.h"

#include "engine/base/log.h"

namespace Qorv::QorvCore::Scripts::Log {

void QorvLog::Log(std::string_view, std::string_view) {}
void QorvLog::Log(std::string_view, std::string_view, std::string_view) {}
void QorvLog::LogWarning(std::string_view, std::string_view) {}
void QorvLog::LogWarning(std::string_view, std::string_view, std::string_view) {}

std::string QorvLog::FormatError(std::string_view color, std::string_view system,
                                 std::string_view message) {
    std::string line;
    // The fixed pieces add 7 + 2 + 2 + 8 = 19 characters, so 20 spare ones let the appends run
    // without a reallocation.
    line.reserve(color.size() + system.size() + message.size() + 20);
    line.append("<color=").append(color).append(">[").append(system).append("] ");
    line.append(message).append("</color>");
    return line;
}

// Reads defaultErrorColor at each call, so a change to it shows from the next error on.
void QorvLog::LogError(std::string_view system, std::string_view message) {
    engine::Log::Error(FormatError(defaultErrorColor, system, message));
}

void QorvLog::LogError(std::string_view color, std::string_view system, std::string_view message) {
    engine::Log::Error(FormatError(color, system, message));
}

void QorvLog::LogException(const std::exception& exception) {
    engine::Log::Exception(exception);
}

void QorvLog::LogException(const std::exception_ptr& exception) {
    engine::Log::Exception(exception);
}

}  // namespace Qorv::QorvCore::Scripts::Log
