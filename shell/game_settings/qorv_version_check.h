#pragma once
// Compares version strings such as "1.2.3", "2.0.1f1" or "1.2.3b4": each is cut at the first
// 'a', 'b', 'f' or 'p' (lower case only), split at '.', and its first three parts compared as
// numbers; a missing or unreadable part counts as 0.
#include <cstdint>
#include <string_view>

namespace Qorv::QorvCore::Scripts::GameSettings {

class QorvVersionCheck {
public:
    struct Version {
        int32_t major = 0;
        int32_t minor = 0;
        int32_t patch = 0;
    };

    static Version Parse(std::string_view version);
    static int32_t MajorVersion(std::string_view version) { return PartialVersion(version, 0); }
    static int32_t MinorVersion(std::string_view version) { return PartialVersion(version, 1); }
    static int32_t PatchVersion(std::string_view version) { return PartialVersion(version, 2); }
    static int32_t PartialVersion(std::string_view version, int index);

    static bool LessThan(std::string_view a, std::string_view b);
    static bool LessThanOrEqual(std::string_view a, std::string_view b);
    static bool GreaterThan(std::string_view a, std::string_view b);
    static bool GreaterThanOrEqual(std::string_view a, std::string_view b);
    static bool Equal(std::string_view a, std::string_view b);
};

}  // namespace Qorv::QorvCore::Scripts::GameSettings
