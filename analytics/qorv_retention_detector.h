#pragma once
// The retention detector: remembers when the application was first checked (the install time)
// and when the player last came back, and on request sends a day-N retention event when the
// player returns on a new UTC calendar day.
//
// Both times are kept as texts in the save store (engine::PersistentData::SaveStore()), keys
// "GameAnalytics_install_time" and "GameAnalytics_last_login_time", in the form LogEvent uses for
// "timestamp": "MM/dd/yyyy HH:mm:ss" in UTC, whole seconds. The statics live in the current
// world; the loader's first-priority action LoadLocal fills them at start-up (see
// analytics_providers/qorv_retention_detector_startup.h).
//
// TryLogRetention(), meant to be called once per application start:
// 1. now = the wall clock (engine::Time::LocalNow), in whole seconds;
// 2. last = GetLastLoginTime(), install = GetInstallTime() (the first check of an installation
//    stores now as each, saving both keys);
// 3. days = whole days from install to now, truncated toward zero;
// 4. now earlier than last or than install: the engine warning "Retention check failed. User went
//    back in time." and nothing else (no event, nothing saved);
// 5. now's calendar date later than last's, and days passes the day filter: one Custom record
//    whose only parameter is "d<days>_retained" holding nothing, sent through LogEvent directly
//    (so its errors, and a subscriber's, reach the caller and step 6 is skipped);
// 6. the last-login time becomes now, and both keys are saved.
//
// Day filter: retentionDayFlags() is the set of day counts that are reported, by default every
// member of DayFlags (3, 5, 7, 10, 15 and 20).
//
// Faults mended here:
// - The statics are loaded from the store on first use when LoadLocal has not run yet, so an
//   early check cannot take the run for a first run and overwrite the stored install time.
// - A stored time that is not in the form above is logged once as an error and replaced by now
//   (as if it were absent) instead of failing every later check.
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Qorv::QorvCore::Scripts::GameAnalytics {

// Marks an enumeration field that the settings editor draws as a set of flags; no run-time
// effect.
struct EnumFlagsAttribute {};

class QorvRetentionDetector {
public:
    using TimePoint = std::chrono::sys_seconds;

    enum class DayFlags : int32_t {
        Day_3 = 3,
        Day_5 = 5,
        Day_7 = 7,
        Day_10 = 10,
        Day_15 = 15,
        Day_20 = 20,
    };

    static constexpr std::string_view warn_time_travel =
        "Retention check failed. User went back in time.";
    static constexpr std::string_view key_event = "d{0}_retained";
    static constexpr std::string_view kInstallTimeKey = "GameAnalytics_install_time";
    static constexpr std::string_view kLastLoginTimeKey = "GameAnalytics_last_login_time";

    // Nothing reads it.
    bool autoLogRetentionEvent = true;

    // Sets both statics from the stored texts (empty when absent).
    static void LoadLocal();
    // Writes both statics to their keys, install time first.
    static void SaveLocal();
    // The static text, filled first through the matching Clear operation when empty.
    static std::string GetInstallTime();
    static std::string GetLastLoginTime();
    // Set the static to the current time's text, then SaveLocal().
    static void ClearInstallTime();
    static void ClearLastLoginTime();
    static void TryLogRetention();

    // The day counts that are reported (the DayFlags members, all of them at start).
    static std::set<DayFlags>& retentionDayFlags();
    static bool PassesDayFilter(int32_t days);
    // "d<days>_retained".
    static std::string RetentionKey(int32_t days);

    // The stored form, and its strict reading (none for any other text, or an impossible date).
    static std::string FormatTime(TimePoint time);
    static std::optional<TimePoint> ParseTime(std::string_view text);

    // The statics as they stand (tests).
    static const std::string& install_time();
    static const std::string& last_login_time();
};

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics
