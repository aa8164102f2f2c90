/*
 * Converts between wall-clock readings and instants, using the C library's zone data for the local
 * offset. The public constructor checks the calendar range and, for Local, works out the offset
 * from the reading; the private one takes an offset already known from an instant. ToInstant
 * undoes that offset, and ToUtc and ToLocalTime build on it.
 */
#include "core/time/qorv_date_time.h"

#include <ctime>
#include <stdexcept>

#include "engine/base/time.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities::Time {
namespace {

using namespace std::chrono;

constexpr local_days kFirstDay{year{1} / January / 1};
constexpr local_days kLastDay{year{9999} / December / 31};

void CheckRange(DateTime::Reading reading) {
    if (!DateTime::InCalendar(reading)) throw std::out_of_range("date-time outside years 1..9999");
}

// The offset of the local zone for a reading of it: the first occurrence of a repeated reading,
// the offset before the change for a skipped one.
seconds ResolveLocalOffset(DateTime::Reading reading) {
    // Treats the reading as if it were UTC, which is off by no more than the zone's offset.
    // Probing a day either side then gives the offsets around a nearby change.
    const DateTime::Instant as_utc(reading.time_since_epoch());
    const seconds before = DateTime::LocalOffsetAt(as_utc - days{1});
    const seconds after = DateTime::LocalOffsetAt(as_utc + days{1});
    // A candidate fits if the zone really has that offset at the instant it implies. Say clocks go
    // from +2 h to +1 h at 01:00 UTC: reading 02:30 with +2 h gives 00:30 UTC, where +2 h holds,
    // so the first occurrence wins. When +1 h changes to +2 h at 01:00 UTC, neither fits 02:30,
    // and the earlier +1 h is returned.
    for (seconds candidate : {before, after})
        if (DateTime::LocalOffsetAt(as_utc - candidate) == candidate) return candidate;
    return before;
}

template <class D>
DateTime::Instant ToTicks(time_point<system_clock, D> t) {
    return time_point_cast<Ticks>(t);
}

}  // namespace

DateTime::DateTime() : reading_(kFirstDay) {}

DateTime::DateTime(Reading reading, DateTimeKind kind) : reading_(reading), kind_(kind) {
    CheckRange(reading_);
    if (kind_ == DateTimeKind::Local) offset_ = ResolveLocalOffset(reading_);
}

// Skips the range check, because a valid instant near either end of the calendar may read beyond
// it locally.
DateTime::DateTime(Reading reading, seconds offset)
    : reading_(reading), kind_(DateTimeKind::Local), offset_(offset) {}

bool DateTime::InCalendar(Reading reading) {
    // The upper bound is exclusive, so the last tick of 9999-12-31 still counts.
    return reading >= Reading(kFirstDay) && reading < Reading(kLastDay + days{1});
}

DateTime DateTime::FromFields(int year_value, int month_value, int day_value, int hour, int minute,
                              int second, DateTimeKind kind, Ticks fraction) {
    const year_month_day ymd{year{year_value}, month{static_cast<unsigned>(month_value)},
                             day{static_cast<unsigned>(day_value)}};
    // Rejects dates such as 30 February and a leap second of 60. A year like 10000 passes here and
    // is refused by the constructor.
    if (!ymd.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || fraction < Ticks{0} || fraction >= seconds{1})
        throw std::out_of_range("invalid calendar fields");
    return DateTime(local_days(ymd) + hours{hour} + minutes{minute} + seconds{second} + fraction,
                    kind);
}

DateTime DateTime::FromUtc(Instant instant) {
    return DateTime(Reading(instant.time_since_epoch()), DateTimeKind::Utc);
}

DateTime DateTime::FromInstantAsLocal(Instant instant) {
    CheckRange(Reading(instant.time_since_epoch()));
    const seconds offset = LocalOffsetAt(instant);
    return DateTime(Reading((instant + offset).time_since_epoch()), offset);
}

DateTime DateTime::WithKind(DateTimeKind kind) const {
    if (kind == kind_) return *this;
    // The reading is not shifted: 12:00 Utc becomes 12:00 Local, with its offset resolved afresh.
    return DateTime(reading_, kind);
}

DateTime DateTime::MinValue() {
    return DateTime();
}

DateTime DateTime::MaxValue() {
    return DateTime(Reading(kLastDay + days{1}) - Ticks{1}, DateTimeKind::Unspecified);
}

DateTime DateTime::Now() {
    return FromInstantAsLocal(ToTicks(engine::Time::LocalNow()));
}

DateTime DateTime::UtcNow() {
    return FromUtc(ToTicks(engine::Time::LocalNow()));
}

year_month_day DateTime::date() const {
    // Readings before 1970 are negative, so flooring is needed: one tick before 1970 belongs to
    // 1969-12-31, where truncation would give 1970-01-01.
    return year_month_day(floor<days>(reading_));
}

hh_mm_ss<Ticks> DateTime::timeOfDay() const {
    return hh_mm_ss<Ticks>(reading_ - floor<days>(reading_));
}

DateTime::Instant DateTime::ToInstant() const {
    const Instant as_utc(reading_.time_since_epoch());
    // A Local 14:00 with offset +2 h stands for 12:00 UTC.
    return kind_ == DateTimeKind::Local ? as_utc - offset_ : as_utc;
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return FromInstantAsLocal(ToInstant());
}

seconds DateTime::LocalOffsetAt(Instant instant) {
    const std::time_t t = floor<seconds>(instant).time_since_epoch().count();
    std::tm fields{};
    // If the C library cannot convert the time, the zone is treated as UTC.
    if (!localtime_r(&t, &fields)) return seconds{0};
    return seconds{fields.tm_gmtoff};
}

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities::Time
