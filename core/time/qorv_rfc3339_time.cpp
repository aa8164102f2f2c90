/*
 * Writes date-times as RFC 3339 text and reads such text back, leaving the field work to
 * DateTimePattern. Reading first evens out the spelling, then tries a fixed list of patterns until
 * one matches, subtracts the parsed offset to reach UTC and converts that to local time. Text that
 * fails is reported by a false return, with the current time left in the result.
 */
#include "core/time/qorv_rfc3339_time.h"

#include <optional>
#include <stdexcept>

#include "core/time/qorv_date_time_pattern.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities::Time {
namespace {

constexpr size_t kSeparatorIndex = 10;  // "yyyy-MM-dd" then the date-time separator
constexpr size_t kFractionIndex = 19;   // "yyyy-MM-ddTHH:mm:ss" then an optional '.'
// Equal to the longest f run a pattern may have.
constexpr size_t kMaxFractionDigits = 7;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string Normalise(std::string_view text) {
    std::string out(text);
    if (out.size() > kSeparatorIndex && out[kSeparatorIndex] == 't') out[kSeparatorIndex] = 'T';
    if (out.size() > kFractionIndex && out[kFractionIndex] == '.') {
        size_t end = kFractionIndex + 1;
        while (end < out.size() && IsDigit(out[end]))
            ++end;
        const size_t first_extra = kFractionIndex + 1 + kMaxFractionDigits;
        // Nine digits, as in ".123456789Z", put end at 29 and first_extra at 27, so two are erased
        // and ".1234567Z" stays.
        if (end > first_extra) out.erase(first_extra, end - first_extra);
    }
    if (!out.empty() && out.back() == 'z') out.back() = 'Z';
    return out;
}

}  // namespace

std::string QorvRfc3339Time::ToRfc3339(const DateTime& dateTime) {
    if (dateTime == DateTime::MinValue()) return "0001-01-01T00:00:00Z";
    // A local reading that four year digits and a minute offset cannot carry exactly (beyond the
    // calendar's ends, or an offset with seconds) is written as the same instant in UTC.
    const bool exact_as_local =
        DateTime::InCalendar(dateTime.reading()) &&
        dateTime.offset() % std::chrono::minutes{1} == std::chrono::seconds{0};
    // Within the calendar, an offset of 3620 seconds leaves a remainder of 20 and goes out in UTC,
    // while 3600 leaves 0 and keeps its local form.
    if (dateTime.kind() == DateTimeKind::Local && !exact_as_local)
        return DateTimePattern::Format(dateTime.ToUtc(), "yyyy-MM-dd'T'HH:mm:ssK");
    return DateTimePattern::Format(dateTime, "yyyy-MM-dd'T'HH:mm:ssK");
}

bool QorvRfc3339Time::TryParseRfc3339(const char* text, DateTime& result) {
    // A string_view must not be built from a null pointer, so null becomes an empty view, which
    // the other overload refuses.
    return TryParseRfc3339(text ? std::string_view(text) : std::string_view(), result);
}

bool QorvRfc3339Time::TryParseRfc3339(std::string_view text, DateTime& result) {
    result = DateTime::Now();
    if (text.empty()) return false;
    const std::string normalised = Normalise(text);
    for (const std::string& pattern : DateTimePatterns()) {
        const std::optional<ParsedDateTime> parsed =
            DateTimePattern::ParseExact(normalised, pattern);
        if (!parsed) continue;
        try {
            // 12:00 with "+02:00" has an offset of 120 minutes and becomes 10:00 UTC.
            const DateTime utc(parsed->reading - parsed->offset.value_or(std::chrono::minutes{0}),
                               DateTimeKind::Utc);
            result = utc.ToLocalTime();
            return true;
        } catch (const std::out_of_range&) {
            return false;  // a valid text whose instant lies outside years 1..9999
        }
    }
    return false;
}

// The list is built once, on first use, so the returned reference stays valid across calls.
const std::vector<std::string>& QorvRfc3339Time::DateTimePatterns() {
    static const std::vector<std::string> rfc3339Formats = {
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffffffK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffffK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'ffK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ssK",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK",
        "yyyy'-'MM'-'dd HH':'mm':'ss'Z'",
        "yyyy'-'MM'-'dd'T'HH':'mm':'ss",
    };
    return rfc3339Formats;
}

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities::Time
