#pragma once
// A calendar date and time of day (years 1 to 9999, to 100 ns) together with its kind, the value
// the time helpers read and write.
//
// - `reading()` is the wall-clock reading: for a Utc value the instant itself, for a Local value
//   the reading of the local time zone (the process's zone, TZ), and for an Unspecified value a
//   reading tied to no zone.
// - A Local value also keeps its offset from UTC, so the instant it stands for is exact even in
//   a repeated daylight-saving hour. A Local value made from an instant takes the zone's offset
//   at that instant; one made from a reading resolves the reading once, when it is made: a
//   reading the zone shows twice takes its first occurrence, and one the zone skips takes the
//   offset in force before the change.
// - Equality and ordering compare the readings only; the kind and the offset are ignored.
// - `ToInstant()` gives the instant a value stands for: Utc as it is, Local as its reading less
//   its offset, Unspecified read as UTC.
// - The local wall clock is engine::Time::LocalNow(), so `Now()` and `UtcNow()` are main-thread
//   only; everything else is a pure function.
// Values outside years 1..9999 are refused with std::out_of_range; for a Local value made from
// an instant the instant must lie in that range, and its reading may then lie up to the zone's
// offset beyond it (the first or last hours of the calendar seen from a zone east or west of
// UTC).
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
    // The instant as the local zone reads it (kind Local), with the zone's offset at it.
    static DateTime FromInstantAsLocal(Instant instant);

    static DateTime MinValue();
    static DateTime MaxValue();
    static DateTime Now();     // Local
    static DateTime UtcNow();  // Utc

    Reading reading() const { return reading_; }
    DateTimeKind kind() const { return kind_; }
    // The offset from UTC of a Local value (0 for the other kinds).
    std::chrono::seconds offset() const { return offset_; }
    std::chrono::year_month_day date() const;
    std::chrono::hh_mm_ss<Ticks> timeOfDay() const;

    Instant ToInstant() const;
    DateTime ToUtc() const { return FromUtc(ToInstant()); }
    DateTime ToLocalTime() const;
    // The same reading of another kind (a Local one keeps its offset).
    DateTime WithKind(DateTimeKind kind) const;

    friend bool operator==(const DateTime& a, const DateTime& b) {
        return a.reading_ == b.reading_;
    }
    friend auto operator<=>(const DateTime& a, const DateTime& b) {
        return a.reading_ <=> b.reading_;
    }

    // The local zone's offset from UTC at `instant`.
    static std::chrono::seconds LocalOffsetAt(Instant instant);
    // Whether a reading lies in years 1..9999.
    static bool InCalendar(Reading reading);

private:
    DateTime(Reading reading, std::chrono::seconds offset);  // Local, from an instant

    Reading reading_;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    std::chrono::seconds offset_{0};
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities::Time
