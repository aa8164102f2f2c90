#pragma once
// The framework's logging facade: every line carries a system tag in square brackets, wrapped in
// a rich-text colour tag. Only errors and exceptions print; Log and LogWarning keep their
// signatures (callers still build their messages) but write nothing.
#include <exception>
#include <string>
#include <string_view>

namespace Qorv::QorvCore::Scripts::Log {

class QorvLog {
public:
    static inline std::string defaultColor = "gray";
    static inline std::string defaultErrorColor = "red";
    static inline std::string defaultWarningColor = "orange";

    static void Log(std::string_view system, std::string_view message);
    static void Log(std::string_view color, std::string_view system, std::string_view message);
    static void LogWarning(std::string_view system, std::string_view message);
    static void LogWarning(std::string_view color, std::string_view system,
                           std::string_view message);
    // "<color=" + colour + ">[" + system + "] " + message + "</color>" to the error log.
    static void LogError(std::string_view system, std::string_view message);
    static void LogError(std::string_view color, std::string_view system, std::string_view message);
    static void LogException(const std::exception& exception);
    static void LogException(const std::exception_ptr& exception);

    static std::string FormatError(std::string_view color, std::string_view system,
                                   std::string_view message);
};

}  // namespace Qorv::QorvCore::Scripts::Log
