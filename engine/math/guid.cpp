/*
 * Makes random GUID texts and checks texts for the same form. Both directions take the hyphen
 * positions from kHyphens, so they agree on the layout.
 */
#include "engine/math/guid.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr std::array<size_t, 4> kHyphens{8, 13, 18, 23};
constexpr size_t kLength = 36;

bool IsHyphenAt(size_t index) {
    for (size_t h : kHyphens)
        if (h == index) return true;
    return false;
}

}  // namespace

std::string NewGuidText(Random& random) {
    std::array<uint32_t, 4> words{};
    for (uint32_t& w : words)
        w = random.NextUInt32();
    // The version is digit 12 counted from 0: word 1, shift 28 - 4 * 4 = 12, hence the gap at
    // 0xF000.
    words[1] = (words[1] & 0xFFFF0FFFu) | 0x00004000u;  // version 4
    words[2] = (words[2] & 0x3FFFFFFFu) | 0x80000000u;  // variant 10
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(kLength);
    for (size_t nibble = 0; nibble < 32; ++nibble) {
        // The position counts hyphens already written: the second one comes after 12 digits, at
        // size 13.
        if (IsHyphenAt(text.size())) text.push_back('-');
        const uint32_t word = words[nibble / 8];
        const unsigned shift = static_cast<unsigned>(28 - 4 * (nibble % 8));
        text.push_back(kDigits[(word >> shift) & 0xFu]);
    }
    return text;
}

bool IsGuidText(std::string_view text) {
    // Checked first so that text[i] stays in range.
    if (text.size() != kLength) return false;
    for (size_t i = 0; i < kLength; ++i) {
        const char c = text[i];
        if (IsHyphenAt(i)) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
