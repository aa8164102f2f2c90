#pragma once
// A calendar date and time of day (years 1 to 9999, to 100 ns) together with its kind, the value
// the time helpers read and write.
//
// - `reading()` is the wall-clock reading: for a Utc value the instant itself, for a Local value
//   the reading of the local time zone (the process's zone, TZ), and for an Unspecified value a
//   reading tied to no zone.
// - Equality and ordering compare the readings only; the kind is ignored.
// - `ToInstant()` gives the instant a value stands for: Utc as it is, Local through the local
//   zone (a reading skipped or repeated by a daylight-saving change resolves as the C library's
//   mktime does), and Unspecified read as UTC.
// - The local wall clock is engine::Time::LocalNow(), so `Now()` and `UtcNow()` are main-thread
//   only; everything else is a pure function.
// Values outside years 1..9999 are refused with std::out_of_range.
#include <chrono>
#include <cstdint>
#include <ratio>

namespace Qorv::QorvCore::Scripts::QorvUtilities::Time {

enum class DateTimeKind { Unspecified, Utc, Local };

// 100 ns ticks, the resolution of a date-time.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

class DateTime {
public:
    using Reading = std::chrono::local_time<Ticks>;
    using Instant = std::chrono::sys_time<Ticks>;

    // The smallest value: 0001-01-01T00:00:00, Unspecified.
    DateTime();
    DateTime(Reading reading, DateTimeKind kind);
    // From calendar fields; `fraction` is the part of a second (under one second).
    static DateTime FromFields(int year, int month, int day, int hour, int minute, int second,
                               DateTimeKind kind, Ticks fraction = Ticks{0});
    static DateTime FromUtc(Instant instant);
    // The instant as the local zone reads it (kind Local).
    static DateTime FromInstantAsLocal(Instant instant);

    static DateTime MinValue();
    static DateTime MaxValue();
    static DateTime Now();     // Local
    static DateTime UtcNow();  // Utc

    Reading reading() const { return reading_; }
    DateTimeKind kind() const { return kind_; }
    std::chrono::year_month_day date() const;
    std::chrono::hh_mm_ss<Ticks> timeOfDay() const;

    Instant ToInstant() const;
    DateTime ToUtc() const { return FromUtc(ToInstant()); }
    DateTime ToLocalTime() const;
    DateTime WithKind(DateTimeKind kind) const { return DateTime(reading_, kind); }

    friend bool operator==(const DateTime& a, const DateTime& b) {
        return a.reading_ == b.reading_;
    }
    friend auto operator<=>(const DateTime& a, const DateTime& b) {
        return a.reading_ <=> b.reading_;
    }

    // The local zone's offset from UTC at `instant`.
    static std::chrono::seconds LocalOffsetAt(Instant instant);

private:
    Reading reading_;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities::Time
