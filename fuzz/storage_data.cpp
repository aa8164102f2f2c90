// The carried stock's save record ("StorageData"): an accepted record written out again reads
// back to the same items, and writing is a fixed point.
#include "fuzz/fuzz_support.h"
#include "game/storage.h"

namespace {
using StorageData = Qorv_Rillwright::Scripts::Logic::Players::Storage::StorageData;
}

RW_FUZZ_QUIET_LOG_AT_START()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto record = engine::FromJson<StorageData>(rwfuzz::Bytes(data, size));
    if (!record) return 0;
    const std::string written = engine::ToJson(*record);
    const auto again = engine::FromJson<StorageData>(written);
    RW_FUZZ_CHECK(again.has_value());
    RW_FUZZ_CHECK(again->Items == record->Items);
    RW_FUZZ_CHECK(engine::ToJson(*again) == written);
    return 0;
}
