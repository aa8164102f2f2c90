/*
 * Converts between wall-clock readings and instants, both held as counts of 100 ns ticks from
 * 1970. Values built from fields or instants pass through the two-argument constructor, whose
 * range check throws. Instants become local readings by adding the zone offset from LocalOffsetAt,
 * while ToInstant goes the other way through mktime, so both directions depend on the process's
 * time zone.
 */
#include "core/qorv_date_time.h"

#include <ctime>
#include <stdexcept>
#include <string>

#include "engine/base/time.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities::Time {
namespace {

using namespace std::chrono;

constexpr local_days kFirstDay{year{1} / January / 1};
constexpr local_days kLastDay{year{9999} / December / 31};

// The upper bound is exclusive at the day after kLastDay, so the last tick of year 9999 still
// passes.
void CheckRange(DateTime::Reading reading) {
    if (reading < DateTime::Reading(kFirstDay) || reading >= DateTime::Reading(kLastDay + days{1}))
        throw std::out_of_range("date-time outside years 1..9999");
}

// Drops digits finer than a tick: 1,234,567,899 ns becomes 12,345,678 ticks.
template <class D>
DateTime::Instant ToTicks(time_point<system_clock, D> t) {
    return time_point_cast<Ticks>(t);
}

}  // namespace

DateTime::DateTime() : reading_(kFirstDay) {}

DateTime::DateTime(Reading reading, DateTimeKind kind) : reading_(reading), kind_(kind) {
    CheckRange(reading_);
}

DateTime DateTime::FromFields(int year_value, int month_value, int day_value, int hour, int minute,
                              int second, DateTimeKind kind, Ticks fraction) {
    const year_month_day ymd{year{year_value}, month{static_cast<unsigned>(month_value)},
                             day{static_cast<unsigned>(day_value)}};
    // ok() rejects days the month lacks, such as 30 February. Second 60 is refused, so leap
    // seconds cannot be expressed.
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
    // The shifted count is relabelled as a reading: 12:00 UTC at offset +2 h reads 14:00.
    return DateTime(Reading((instant + LocalOffsetAt(instant)).time_since_epoch()),
                    DateTimeKind::Local);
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
    // floor, not truncation, keeps readings before 1970 on the right day: one tick before the
    // epoch gives 1969-12-31, and timeOfDay gives 23:59:59.9999999.
    return year_month_day(floor<days>(reading_));
}

hh_mm_ss<Ticks> DateTime::timeOfDay() const {
    return hh_mm_ss<Ticks>(reading_ - floor<days>(reading_));
}

DateTime::Instant DateTime::ToInstant() const {
    const Instant as_utc(reading_.time_since_epoch());
    if (kind_ != DateTimeKind::Local) return as_utc;
    // mktime resolves the local reading (whole seconds) to an instant in the process's zone.
    const auto whole = floor<seconds>(reading_);
    const year_month_day ymd = date();
    const hh_mm_ss<seconds> hms(whole - floor<days>(whole));
    std::tm fields{};
    fields.tm_year = static_cast<int>(ymd.year()) - 1900;
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    fields.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    fields.tm_hour = static_cast<int>(hms.hours().count());
    fields.tm_min = static_cast<int>(hms.minutes().count());
    fields.tm_sec = static_cast<int>(hms.seconds().count());
    // A negative value makes mktime decide whether daylight saving applies.
    fields.tm_isdst = -1;
    fields.tm_wday = -1;  // mktime sets it on success; -1 is also a valid result
    const std::time_t t = std::mktime(&fields);
    if (fields.tm_wday == -1) throw std::out_of_range("local date-time cannot be resolved");
    // mktime knows only whole seconds, so the fraction set aside by the floor is added back.
    return Instant(seconds{t}) + (reading_ - whole);
}

DateTime DateTime::ToLocalTime() const {
    // Returning early avoids a round trip through mktime, which could change a reading skipped by
    // a clock change.
    if (kind_ == DateTimeKind::Local) return *this;
    return FromInstantAsLocal(ToInstant());
}

seconds DateTime::LocalOffsetAt(Instant instant) {
    const std::time_t t = floor<seconds>(instant).time_since_epoch().count();
    std::tm fields{};
    // On failure the offset counts as zero, so the local reading equals the UTC one.
    if (!localtime_r(&t, &fields)) return seconds{0};
    return seconds{fields.tm_gmtoff};
}

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities::Time
