/*
 * Turns numbers into display text by working on decimal digits instead of arithmetic. QorvFormat
 * walks a composite string and gives each placeholder to FormatArgument, which picks a formatter
 * by the type held and by whether there is a pattern. Patterned values share one route:
 * FromInteger or FromFloat yields DecimalDigits, ParsePattern yields a NumericPattern, and
 * FormatDigits scales, rounds, pads and adds the culture's sign and separators.
 * QorvFormatTimeSpanConstant stands apart, taking no culture and using plain integer division.
 */
#include "widgets/qorv_text_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// A decimal value: digits with the point after `point` of them (point may lie outside).
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    // With digits "5", a point of -1 stands for 0.05 and a point of 3 for 500.
    int point = 0;
};

// "#,##0.0#" parses to one forced integer digit, grouping on, no scaling, and one to two fraction
// digits.
struct NumericPattern {
    int minIntegerDigits = 0;
    bool grouping = false;
    int scaleThousands = 0;
    int minFraction = 0;
    int maxFraction = 0;
};

NumericPattern ParsePattern(std::string_view pattern) {
    NumericPattern out;
    const size_t point = pattern.find('.');
    std::string_view integer = pattern.substr(0, point);
    std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : pattern.substr(point + 1);
    // Trailing commas are removed before the scan below, so they count as scaling and never as
    // grouping: "0,," divides by a million.
    while (!integer.empty() && integer.back() == ',') {
        ++out.scaleThousands;
        integer.remove_suffix(1);
    }
    bool seen_placeholder = false;
    for (char c : integer) {
        if (c == '0') {
            ++out.minIntegerDigits;
            seen_placeholder = true;
        } else if (c == '#') {
            seen_placeholder = true;
        } else if (c == ',') {
            if (seen_placeholder) out.grouping = true;
        } else {
            throw std::invalid_argument("unsupported numeric pattern: " + std::string(pattern));
        }
    }
    for (size_t i = 0; i < fraction.size(); ++i) {
        if (fraction[i] == '0') {
            // The position of the last '0' sets the minimum, so "#0" forces two fraction digits,
            // not one.
            out.minFraction = static_cast<int>(i) + 1;
        } else if (fraction[i] != '#') {
            throw std::invalid_argument("unsupported numeric pattern: " + std::string(pattern));
        }
    }
    out.maxFraction = static_cast<int>(fraction.size());
    return out;
}

DecimalDigits FromInteger(int64_t value) {
    DecimalDigits d;
    d.negative = value < 0;
    const uint64_t magnitude =
        d.negative ? static_cast<uint64_t>(-(value + 1)) + 1 : static_cast<uint64_t>(value);
    d.digits = std::to_string(magnitude);
    d.point = static_cast<int>(d.digits.size());
    return d;
}

DecimalDigits FromFloat(float value) {
    DecimalDigits d;
    if (!std::isfinite(value)) throw std::invalid_argument("cannot format a non-finite number");
    d.negative = std::signbit(value);
    char buffer[32];
    // Scientific form with six decimals gives exactly seven significant digits. 0.35f is slightly
    // below 0.35 but comes out as 3.500000e-01, so the later rounding sees a clean 5.
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(static_cast<double>(value)),
                      std::chars_format::scientific, 6);
    std::string_view text(buffer, result.ptr - buffer);  // d.dddddde±XX
    const size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (c != '.') d.digits.push_back(c);
    int exponent = 0;
    std::string_view exp_text = text.substr(e + 1);
    // from_chars accepts a leading minus but not a plus.
    if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);
    d.point = exponent + 1;
    return d;
}

std::string WithGroups(const std::string& digits, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits left are a multiple of three, so "1234567"
        // splits as 1, 234, 567; i > 0 keeps one from leading the text.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out.push_back(digits[i]);
    }
    return out;
}

std::string FormatDigits(DecimalDigits d, const NumericPattern& p, const QorvCulture& culture) {
    // Scaling only moves the point, so no digit is lost: 1500 with one ',' goes from point 4 to
    // point 1 and reads 1.5.
    d.point -= 3 * p.scaleThousands;
    const int keep = d.point + p.maxFraction;  // digits kept, counted from the first
    std::string kept;
    // A negative count means the first digit lies beyond the rounding place, so the value rounds
    // to zero. At exactly 0 nothing is kept, yet the first digit can still round up: 0.06 under
    // "0.0" becomes 0.1.
    if (keep >= 0) {
        // Pads with zeros so that the digit deciding the rounding, at index `keep`, exists.
        if (static_cast<int>(d.digits.size()) < keep + 1) d.digits.resize(keep + 1, '0');
        kept = d.digits.substr(0, keep);
        if (d.digits[keep] >= '5') {  // half away from zero, on the magnitude
            // The carry runs left through the nines. 9.96 under "0.0" keeps "99", which turns to
            // "00"; no digit is left to raise, so a 1 goes in front and the point moves right,
            // giving 10.0.
            int i = keep - 1;
            while (i >= 0 && kept[i] == '9')
                kept[i--] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                kept.insert(kept.begin(), '1');
                ++d.point;
            }
        }
    }
    std::string integer;
    std::string fraction;
    const int kept_size = static_cast<int>(kept.size());
    if (d.point > 0) {
        integer = kept.substr(0, std::min(d.point, kept_size));
        fraction = kept.substr(std::min(d.point, kept_size));
    } else {
        // Restores the zeros between the point and the first digit: 0.05 under "0.00" has point
        // -1, so one zero precedes "5". The cap stops a tiny value from yielding more zeros than
        // the pattern shows.
        fraction = std::string(std::min(-d.point, p.maxFraction), '0') + kept;
    }
    fraction.resize(p.maxFraction, '0');
    // Zeros are stripped before padding, so zero itself becomes empty under "#" and "0" under "0",
    // while 7 under "00" becomes "07".
    size_t first = integer.find_first_not_of('0');
    integer = first == std::string::npos ? std::string{} : integer.substr(first);
    if (static_cast<int>(integer.size()) < p.minIntegerDigits)
        integer.insert(0, p.minIntegerDigits - integer.size(), '0');
    while (static_cast<int>(fraction.size()) > p.minFraction && fraction.back() == '0')
        fraction.pop_back();

    // Judged on the rounded digits, so -0.04 under "0.0" gives "0.0" without a sign.
    const bool non_zero = integer.find_first_not_of('0') != std::string::npos ||
                          fraction.find_first_not_of('0') != std::string::npos;
    std::string out = d.negative && non_zero ? culture.negativeSign : std::string{};
    out += p.grouping ? WithGroups(integer, culture.groupSeparator) : integer;
    if (!fraction.empty()) out += culture.decimalSeparator + fraction;
    return out;
}

std::string ShortestFloat(float value, const QorvCulture& culture) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : culture.negativeSign + "Infinity";
    char buffer[48];
    // The argument must stay a float: the shortest form is chosen for its type, and a double would
    // show the extra digits of 0.1f.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value));
    std::string out;
    // Negative zero has its sign bit set but is written without a sign.
    if (std::signbit(value) && value != 0.0f) out = culture.negativeSign;
    for (const char* c = buffer; c != result.ptr; ++c) {
        if (*c == '.') {
            out += culture.decimalSeparator;
        } else {
            out.push_back(*c);
        }
    }
    return out;
}

std::string FormatArgument(const QorvFormatArg& arg, std::string_view pattern,
                           const QorvCulture& culture) {
    if (const auto* i = std::get_if<int64_t>(&arg))
        return pattern.empty() ? QorvFormatInteger(*i, culture)
                               : QorvFormatCustom(*i, pattern, culture);
    if (const auto* f = std::get_if<float>(&arg))
        return pattern.empty() ? ShortestFloat(*f, culture)
                               : QorvFormatCustom(*f, pattern, culture);
    if (!pattern.empty()) throw std::invalid_argument("a string argument takes no pattern");
    return std::get<std::string>(arg);
}

}  // namespace

std::string QorvFormat(std::string_view composite, std::initializer_list<QorvFormatArg> args,
                       const QorvCulture& culture) {
    std::vector<QorvFormatArg> list(args);
    std::string out;
    for (size_t i = 0; i < composite.size(); ++i) {
        const char c = composite[i];
        // Closing braces of placeholders are skipped by the jump at the end of the loop, so one
        // met here has no partner. Doubling a brace does not escape it.
        if (c == '}') throw std::invalid_argument("unmatched '}' in " + std::string(composite));
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        const size_t close = composite.find('}', i);
        if (close == std::string_view::npos)
            throw std::invalid_argument("unmatched '{' in " + std::string(composite));
        // For "{0:0.0}" the body is "0:0.0", which splits at the first colon into index 0 and
        // pattern "0.0".
        std::string_view body = composite.substr(i + 1, close - i - 1);
        const size_t colon = body.find(':');
        std::string_view index_text = body.substr(0, colon);
        std::string_view pattern =
            colon == std::string_view::npos ? std::string_view{} : body.substr(colon + 1);
        size_t index = 0;
        auto parsed =
            std::from_chars(index_text.data(), index_text.data() + index_text.size(), index);
        // Parsing must consume the whole index text, so "{1x}" and "{ 0}" are refused.
        if (index_text.empty() || parsed.ptr != index_text.data() + index_text.size() ||
            index >= list.size())
            throw std::invalid_argument("bad placeholder in " + std::string(composite));
        out += FormatArgument(list[index], pattern, culture);
        i = close;
    }
    return out;
}

std::string QorvFormatInteger(int64_t value, const QorvCulture& culture) {
    DecimalDigits d = FromInteger(value);
    return (d.negative ? culture.negativeSign : std::string{}) + d.digits;
}

std::string QorvFormatCustom(int64_t value, std::string_view pattern, const QorvCulture& culture) {
    return FormatDigits(FromInteger(value), ParsePattern(pattern), culture);
}

std::string QorvFormatCustom(float value, std::string_view pattern, const QorvCulture& culture) {
    return FormatDigits(FromFloat(value), ParsePattern(pattern), culture);
}

// 936615000000 ticks are 93661.5 seconds: one day leaves 7261 seconds and 5000000 ticks, giving
// "1.02:01:01.5000000".
std::string QorvFormatTimeSpanConstant(int64_t ticks) {
    constexpr int64_t kTicksPerSecond = 10'000'000;
    constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    const bool negative = ticks < 0;
    // Forms the magnitude without overflow for the lowest tick count, as FromInteger does.
    const uint64_t t =
        negative ? static_cast<uint64_t>(-(ticks + 1)) + 1 : static_cast<uint64_t>(ticks);
    const uint64_t days = t / kTicksPerDay;
    const uint64_t in_day = t % kTicksPerDay;
    const uint64_t seconds = in_day / kTicksPerSecond;
    const uint64_t fraction = in_day % kTicksPerSecond;
    char buffer[64];
    std::string out = negative ? "-" : "";
    if (days > 0) out += std::to_string(days) + ".";
    std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", static_cast<unsigned>(seconds / 3600),
                  static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    out += buffer;
    if (fraction > 0) {
        // Zero padding keeps the place value: a single tick reads ".0000001".
        std::snprintf(buffer, sizeof buffer, ".%07u", static_cast<unsigned>(fraction));
        out += buffer;
    }
    return out;
}
