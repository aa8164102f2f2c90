#include "widgets/qorv_format_number.h"

#include <array>
#include <string_view>

#include "widgets/qorv_text_format.h"

namespace {

// Subtracting half a unit of the last shown digit before the half-away-from-zero rounding of the
// pattern cuts the value instead of rounding it.
struct AbbreviationRow {
    int64_t from;
    int64_t offset;
    std::string_view format;
};

constexpr std::array<AbbreviationRow, 7> kRows{{
    {1'000'000'000, 5'000'000, "{0:#,,,.##}B"},
    {100'000'000, 500'000, "{0:#,,.}M"},
    {10'000'000, 50'000, "{0:#,,.#}M"},
    {1'000'000, 5'000, "{0:#,,.##}M"},
    {100'000, 500, "{0:#,.}K"},
    {10'000, 50, "{0:#,.#}K"},
    {1'000, 5, "{0:#,.##}K"},
}};

}  // namespace

std::string QorvFormatNumber::FormatNumber(int32_t n) {
    for (const AbbreviationRow& row : kRows)
        if (n >= row.from) return QorvFormat(row.format, {int64_t{n} - row.offset});
    return QorvFormatInteger(n);
}
