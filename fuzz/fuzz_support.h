#pragma once
// Shared by the fuzz targets: quiet logging, and a property check that stops the run with a
// message (libFuzzer then saves the input that broke the property as a reproducer).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/base/log.h"

namespace rwfuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Error lines are expected for bad input; printing each would slow the run to a crawl.
inline void QuietLog() {
    engine::Log::SetStderrEnabled(false);
}

[[noreturn]] inline void Broken(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    std::abort();
}

}  // namespace rwfuzz

#define RW_FUZZ_CHECK(condition) \
    ((condition) ? (void)0 : ::rwfuzz::Broken(#condition, __FILE__, __LINE__))
