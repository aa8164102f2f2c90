/*
 * Floors clock instants to microseconds and converts them to and from UTC text. Both formatters
 * split an instant through ToCivil, while the parser reads digits at fixed offsets and rebuilds
 * the instant. Writing and reading share the same range limits, so a formatted value can be parsed
 * again and converted back to the system clock.
 */
#include "engine/save/save_time.h"

#include <cstdio>

namespace engine {
namespace {

using std::chrono::microseconds;

// The stored range: every value in it converts to system_clock::time_point without overflow.
constexpr SaveTime kEarliest{
    std::chrono::ceil<microseconds>(std::chrono::system_clock::time_point::min())};
// The lower limit rounds up and this one rounds down, so both stay inside the clock's range.
constexpr SaveTime kLatest{
    std::chrono::floor<microseconds>(std::chrono::system_clock::time_point::max())};

struct CivilTime {
    int year;
    unsigned month, day;
    long hours, minutes, seconds, micros;
};

CivilTime ToCivil(SaveTime instant) {
    // Flooring keeps the time of day non-negative before 1970: one microsecond before the epoch is
    // 1969-12-31 23:59:59.999999.
    const auto day = std::chrono::floor<std::chrono::days>(instant);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss<microseconds> time{instant - day};
    return {static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()),
            static_cast<long>(time.hours().count()),
            static_cast<long>(time.minutes().count()),
            static_cast<long>(time.seconds().count()),
            static_cast<long>(time.subseconds().count())};
}

// Reads `count` decimal digits at `pos`; nullopt when any is not a digit.
std::optional<int> Digits(std::string_view text, size_t pos, size_t count) {
    // Short text fails here, which lets ParseSaveTime ask for fixed offsets without testing the
    // length first.
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool Expect(std::string_view text, size_t pos, char c) {
    return pos < text.size() && text[pos] == c;
}

}  // namespace

SaveTime ToSaveTime(std::chrono::system_clock::time_point instant) {
    const SaveTime floored = std::chrono::floor<microseconds>(instant);
    // Flooring the clock's minimum can land below kEarliest, which ParseSaveTime refuses. The
    // upper end needs no clamp, since flooring cannot pass kLatest.
    return floored < kEarliest ? kEarliest : floored;
}

std::string FormatSaveTime(SaveTime instant) {
    const CivilTime t = ToCivil(instant);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ld.%06ldZ", t.year, t.month,
                  t.day, t.hours, t.minutes, t.seconds, t.micros);
    return text;
}

// The fraction is dropped, so two instants within one second give the same stamp.
std::string FormatFileStamp(std::chrono::system_clock::time_point instant) {
    const CivilTime t = ToCivil(ToSaveTime(instant));
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02ld%02ld%02ldZ", t.year, t.month, t.day,
                  t.hours, t.minutes, t.seconds);
    return text;
}

std::optional<SaveTime> ParseSaveTime(std::string_view text) {
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    const auto hours = Digits(text, 11, 2);
    const auto minutes = Digits(text, 14, 2);
    const auto seconds = Digits(text, 17, 2);
    if (!year || !month || !day || !hours || !minutes || !seconds) return std::nullopt;
    if (!Expect(text, 4, '-') || !Expect(text, 7, '-') || !Expect(text, 10, 'T') ||
        !Expect(text, 13, ':') || !Expect(text, 16, ':'))
        return std::nullopt;
    // The seconds digits end at 18, so a fraction or the final Z starts here.
    size_t pos = 19;
    long micros = 0;
    if (Expect(text, pos, '.')) {
        ++pos;
        size_t count = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // A seventh digit is refused, not rounded.
            if (++count > 6) return std::nullopt;
            micros = micros * 10 + (text[pos] - '0');
            ++pos;
        }
        if (count == 0) return std::nullopt;
        // Scales a short fraction to microseconds: ".5" leaves 5 with count 1, and five
        // multiplications give 500000.
        for (; count < 6; ++count)
            micros *= 10;
    }
    if (!Expect(text, pos, 'Z') || pos + 1 != text.size()) return std::nullopt;

    const std::chrono::year_month_day date{std::chrono::year{*year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // ok() knows month lengths and leap years. Without it, sys_days would roll 2023-02-29 over to
    // 1 March.
    if (!date.ok() || *hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
    const SaveTime instant = std::chrono::sys_days{date} + std::chrono::hours{*hours} +
                             std::chrono::minutes{*minutes} + std::chrono::seconds{*seconds} +
                             microseconds{micros};
    // Four digits can name years the clock cannot hold; with nanosecond ticks in 64 bits its range
    // ends in 2262.
    if (instant < kEarliest || instant > kLatest) return std::nullopt;
    return instant;
}

}  // namespace engine
