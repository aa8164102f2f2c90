#pragma once
// The default UX module's log lines: the prefix, ": " and the message, to the engine's info or
// error log; they always print. QorvDefaultUx::Log and LogError write through here, and so do the
// module's input and settings, which sit below the component.
#include <string_view>

namespace QorvDefaultUX::Scripts {

struct QorvDefaultUxLog {
    static constexpr std::string_view kPrefix = "QorvDefaultUx";

    static void Info(std::string_view message);
    static void Error(std::string_view message);
};

}  // namespace QorvDefaultUX::Scripts
