#pragma once
// The save store's date-time: an absolute UTC instant, so time-zone and daylight-saving changes
// never shift a stored value. Text form: ISO-8601 UTC with six fraction digits.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Date-times are kept with microsecond precision: a stored instant reads back floored to the
// microsecond (also before it ever reaches the file, so reads agree before and after a restart).
using SaveTime = std::chrono::sys_time<std::chrono::microseconds>;

// Converts an instant to its stored form: floored to the microsecond and clamped to the range
// that converts back to std::chrono::system_clock::time_point without overflow.
SaveTime ToSaveTime(std::chrono::system_clock::time_point instant);

// "2026-12-26T03:55:00.123456Z".
std::string FormatSaveTime(SaveTime instant);
// Accepts "YYYY-MM-DDTHH:MM:SS[.f{1,6}]Z" naming a real calendar date within the range of
// ToSaveTime; nullopt otherwise.
std::optional<SaveTime> ParseSaveTime(std::string_view text);
// Compact UTC stamp for file names, whole seconds: "20261226T035500Z".
std::string FormatFileStamp(std::chrono::system_clock::time_point instant);

}  // namespace engine
