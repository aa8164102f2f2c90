#pragma once
// Unix seconds (from 1970-01-01T00:00:00Z) to and from date-times.
// - ToDateTime: the epoch plus `timestamp` seconds, as a Utc date-time; std::out_of_range when
//   that falls outside years 1..9999.
// - ToUnixTime: whole seconds from the epoch to the date-time taken as universal time, cut
//   toward zero (-0.5 s gives 0). A Utc value is used as it is, a Local one is converted from the
//   local zone, and an Unspecified one is read as UTC.
#include <cstdint>

#include "core/time/qorv_date_time.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities::Time {

class QorvUnixTime {
public:
    static DateTime ToDateTime(int64_t timestamp);
    static int64_t ToUnixTime(const DateTime& dateTime);
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities::Time
