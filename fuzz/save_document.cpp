// The save store's file form: an accepted document written out again reads back to the very
// same entries, and writing is a fixed point.
#include <cmath>
#include <cstring>

#include "engine/save/save_document.h"
#include "fuzz/fuzz_support.h"

namespace {

bool SameValue(const engine::SaveValue& a, const engine::SaveValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* x = std::get_if<float>(&a)) {
        const float y = std::get<float>(b);
        if (std::isnan(*x)) return std::isnan(y);
        return std::memcmp(x, &y, sizeof y) == 0;  // keeps -0 apart from +0
    }
    return a == b;
}

bool SameEntries(const engine::SaveEntries& a, const engine::SaveEntries& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !SameValue(i->second, j->second)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rwfuzz::QuietLog();
    return 0;
}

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
    RW_FUZZ_CHECK(SameEntries(*entries, *again));
    RW_FUZZ_CHECK(engine::SerializeSaveDocument(*again) == written);
    return 0;
}
