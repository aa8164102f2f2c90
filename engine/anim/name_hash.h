#pragma once
// Stable 32-bit hashes of animator state and parameter names.
//
// The hash is 32-bit FNV-1a over the name's UTF-8 bytes (offset basis 2166136261, prime
// 16777619), with the unsigned result reinterpreted as a two's-complement int32. It depends on
// nothing but the bytes, so it is the same on every run, build and platform, and designer data
// or saved values may store it. Examples: "" -> -2128831035, "a" -> -468965076.
#include <cstdint>
#include <string_view>

namespace engine {

constexpr int32_t AnimatorNameHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

}  // namespace engine
