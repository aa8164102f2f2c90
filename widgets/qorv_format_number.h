#pragma once
// Shortens a 32-bit integer for display with the suffixes K, M and B, never rounding up:
// 999 and below (negatives included) are written plainly; above that the value is divided by
// 1 000, 1 000 000 or 1 000 000 000 and cut to two decimals (1 000 - 9 999, 1M - 9.99M,
// 1B and more), one decimal (10K - 99.9K, 10M - 99.9M) or none (100K - 999K, 100M - 999M).
// Trailing zero decimals are dropped: 1 234 gives "1.23K", 2 000 gives "2K", 99 999 "99.9K".
// Written in the current QorvCulture (its decimal separator and negative sign).
#include <cstdint>
#include <string>

class QorvFormatNumber {
public:
    static std::string FormatNumber(int32_t n);
};
