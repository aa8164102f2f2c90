#pragma once
// Shared by the fuzz targets: quiet logging, and a property check that stops the run with a
// message (libFuzzer then saves the input that broke the property as a reproducer).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/base/log.h"

namespace rwfuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Error lines are expected for bad input; printing each would slow the run to a crawl.
inline void QuietLog() {
    engine::Log::SetStderrEnabled(false);
}

// Floats compare by their bits (so -0 and +0 differ), except that every NaN equals every NaN.
inline bool SameFloat(float a, float b) {
    if (std::isnan(a)) return std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <class Variant>
bool SameValue(const Variant& a, const Variant& b) {
    if (a.index() != b.index()) return false;
    return std::visit(
        [&b](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, float>)
                return SameFloat(x, std::get<float>(b));
            else
                return x == std::get<T>(b);
        },
        a);
}

// Two maps from key to a variant value hold the same keys with the same values.
template <class Map>
bool SameEntries(const Map& a, const Map& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !SameValue(i->second, j->second)) return false;
    return true;
}

[[noreturn]] inline void Broken(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    std::abort();
}

}  // namespace rwfuzz

// The start-up of a target that needs nothing but quiet logging.
#define RW_FUZZ_QUIET_LOG_AT_START()                     \
    extern "C" int LLVMFuzzerInitialize(int*, char***) { \
        ::rwfuzz::QuietLog();                            \
        return 0;                                        \
    }

#define RW_FUZZ_CHECK(condition) \
    ((condition) ? (void)0 : ::rwfuzz::Broken(#condition, __FILE__, __LINE__))
