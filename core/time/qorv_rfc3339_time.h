#pragma once
// RFC 3339 text for date-times, invariant culture.
//
// ToRfc3339: "yyyy-MM-ddTHH:mm:ss" plus the zone ("Z" for Utc, the value's own offset "+hh:mm"
// for Local, nothing for Unspecified); fractions of a second are dropped. The smallest
// date-time (whatever its kind) gives "0001-01-01T00:00:00Z". A Local value whose reading lies
// beyond years 1..9999, or whose offset has seconds (old local mean times), is written as the
// same instant in UTC, so the text always stands for exactly its instant.
//
// TryParseRfc3339: `result` is first set to the current local time, and keeps it when the text
// is none, empty or matches no pattern of DateTimePatterns (false is returned; nothing throws).
// Before matching, a fraction longer than seven digits is cut to seven, and a lower-case "t"
// separator or "z" designator is read as upper case, so any valid RFC 3339 text matches. A text
// with an offset is converted to UTC by it; a text without a zone is read as UTC. The result is
// that instant as a Local date-time, keeping the zone's offset at it, so formatting the result
// gives back the same instant in every zone, in a repeated daylight-saving hour too. Any text
// whose instant lies in years 1..9999 is accepted, whatever the process's zone. Thread-safe
// apart from the local clock read.
#include <string>
#include <string_view>
#include <vector>

#include "core/time/qorv_date_time.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities::Time {

class QorvRfc3339Time {
public:
    static std::string ToRfc3339(const DateTime& dateTime);
    static bool TryParseRfc3339(std::string_view text, DateTime& result);
    // A none text counts as empty.
    static bool TryParseRfc3339(const char* text, DateTime& result);
    // The eleven parse patterns, in the order they are tried.
    static const std::vector<std::string>& DateTimePatterns();
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities::Time
