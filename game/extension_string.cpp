#include "game/extension_string.h"

#include <clocale>
#include <cstdint>

namespace Qorv_Rillwright::Scripts::Core::Extension {

namespace {

struct Scale {
    int64_t upTo;     // last n of the row
    int64_t offset;   // taken off n before scaling
    int64_t divisor;  // 1000 per unit step
    int decimals;     // at most this many decimals
    const char* unit;
};

constexpr Scale kScales[] = {
    {9999, 5, 1000, 1, "K"},
    {99999, 50, 1000, 1, "K"},
    {999999, 500, 1000, 0, "K"},
    {9999999, 5000, 1000000, 1, "M"},
    {99999999, 50000, 1000000, 1, "M"},
    {999999999, 500000, 1000000, 0, "M"},
    {INT64_MAX, 5000000, 1000000000, 2, "B"},
};

std::string DecimalSeparator() {
    const std::lconv* conventions = std::localeconv();
    if (conventions && conventions->decimal_point && *conventions->decimal_point)
        return conventions->decimal_point;
    return ".";
}

// value / divisor (value > 0 in every row) rounded half away from zero to `decimals` places,
// trailing zeros dropped.
std::string Scaled(int64_t value, int64_t divisor, int decimals) {
    int64_t places = 1;
    for (int i = 0; i < decimals; ++i)
        places *= 10;
    const int64_t step = divisor / places;  // divisor is a multiple of 10^decimals
    const int64_t digits = (value + step / 2) / step;
    std::string text = std::to_string(digits / places);
    int64_t fraction = digits % places;
    int shown = decimals;
    while (shown > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --shown;
    }
    if (shown > 0) {
        std::string tail = std::to_string(fraction);
        text += DecimalSeparator() + std::string(shown - tail.size(), '0') + tail;
    }
    return text;
}

}  // namespace

std::string ExtensionString::FormatNumber(int n) {
    if (n <= 999) return std::to_string(n);
    for (const Scale& scale : kScales)
        if (n <= scale.upTo)
            return Scaled(static_cast<int64_t>(n) - scale.offset, scale.divisor, scale.decimals) +
                   scale.unit;
    return std::to_string(n);  // unreachable: the last row takes every int
}

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
