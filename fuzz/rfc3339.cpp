// RFC 3339 texts: an accepted text stands for an instant that, written out again (as UTC and as
// local time with its offset), reads back to the same instant to the second.
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "core/time/qorv_rfc3339_time.h"
#include "fuzz/fuzz_support.h"

namespace {
using namespace Qorv::QorvCore::Scripts::QorvUtilities::Time;

DateTime::Instant Seconds(const DateTime& value) {
    return std::chrono::floor<std::chrono::seconds>(value.ToInstant());
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::QuietLog();
    // A zone with an offset of hours and minutes, the same on every machine. It has no
    // daylight-saving change: a local reading in a repeated hour would stand for two instants.
    ::setenv("TZ", "<+0530>-5:30", 1);
    ::tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DateTime parsed;
    if (!QorvRfc3339Time::TryParseRfc3339(rwfuzz::Bytes(data, size), parsed)) return 0;
    RW_FUZZ_CHECK(parsed.kind() == DateTimeKind::Local);
    for (const DateTime& form : {parsed.ToUtc(), parsed}) {
        const std::string text = QorvRfc3339Time::ToRfc3339(form);
        DateTime again;
        RW_FUZZ_CHECK(QorvRfc3339Time::TryParseRfc3339(text, again));
        RW_FUZZ_CHECK(Seconds(again) == Seconds(parsed));
    }
    return 0;
}
