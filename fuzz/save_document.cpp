// The save store's file form: an accepted document written out again reads back to the very
// same entries, and writing is a fixed point.
#include "engine/save/save_document.h"
#include "fuzz/fuzz_support.h"

RW_FUZZ_QUIET_LOG_AT_START()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto entries = engine::ParseSaveDocument(rwfuzz::Bytes(data, size), &error);
    if (!entries) {
        RW_FUZZ_CHECK(!error.empty());
        return 0;
    }
    for (const auto& [key, value] : *entries) {
        RW_FUZZ_CHECK(engine::IsValidUtf8(key));
        if (const auto* text = std::get_if<std::string>(&value))
            RW_FUZZ_CHECK(engine::IsValidUtf8(*text));
    }
    const std::string written = engine::SerializeSaveDocument(*entries);
    const auto again = engine::ParseSaveDocument(written);
    RW_FUZZ_CHECK(again.has_value());
    RW_FUZZ_CHECK(rwfuzz::SameEntries(*entries, *again));
    RW_FUZZ_CHECK(engine::SerializeSaveDocument(*again) == written);
    return 0;
}
