#include "core/time/qorv_unix_time.h"

#include <stdexcept>

namespace Qorv::QorvCore::Scripts::QorvUtilities::Time {

DateTime QorvUnixTime::ToDateTime(int64_t timestamp) {
    // Years 1..9999 span about 3.2e11 seconds; larger values would overflow the tick count.
    constexpr int64_t kLimit = 400'000'000'000;
    if (timestamp > kLimit || timestamp < -kLimit)
        throw std::out_of_range("Unix time outside years 1..9999");
    return DateTime::FromUtc(DateTime::Instant(std::chrono::seconds{timestamp}));
}

int64_t QorvUnixTime::ToUnixTime(const DateTime& dateTime) {
    return std::chrono::duration_cast<std::chrono::seconds>(dateTime.ToInstant().time_since_epoch())
        .count();
}

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities::Time
