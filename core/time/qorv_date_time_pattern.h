#pragma once
// Custom date-time patterns, invariant culture, as the time helpers use them:
//   yyyy  four-digit year          MM  two-digit month       dd  two-digit day
//   HH    two-digit 24-hour hour   mm  two-digit minute      ss  two-digit second
//   f..fffffff  that many digits of the fraction of a second (cut, never rounded)
//   K     the zone: "Z" for Utc, "+hh:mm" / "-hh:mm" (the value's own offset, in whole
//         minutes) for Local, nothing for Unspecified
//   'text' literal text; \c the literal character c; any other non-letter stands for itself.
// Other letters or token lengths are refused with std::invalid_argument (patterns are fixed in
// code, never taken from input).
//
// ParseExact matches the whole text against the pattern: each numeric field takes exactly its
// digit count, literals match exactly (case-sensitive), no blanks are skipped, and the calendar
// fields must form a real date and time (second 60 is refused). K accepts "Z", "+hh:mm", "+hhmm",
// "+hh" (offsets up to 14 hours) or nothing.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/time/qorv_date_time.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities::Time {

struct ParsedDateTime {
    DateTime::Reading reading;
    // The zone the text gave: none when it had none, 0 for "Z".
    std::optional<std::chrono::minutes> offset;
};

class DateTimePattern {
public:
    static std::string Format(const DateTime& value, std::string_view pattern);
    static std::optional<ParsedDateTime> ParseExact(std::string_view text,
                                                    std::string_view pattern);
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities::Time
