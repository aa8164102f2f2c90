#pragma once
// The small formatter behind the widget kit's display texts. Everything is written in the
// culture it is given (QorvCulture::Current() by default), never in the process locale.
//
// Composite strings: literal text with placeholders "{index}" or "{index:pattern}". An integer
// without a pattern is written plainly (the culture's negative sign, no group separators); a
// float without a pattern is written in its shortest round-trip form. A brace without its
// partner, an index without an argument or a pattern on a string throws std::invalid_argument.
//
// Custom numeric patterns (the subset the kit uses): an integer part of '#' (optional digit) and
// '0' (forced digit), an optional '.', and a fraction part of '#' and '0'.
// - Each ',' directly left of the point (or of the end of the integer part) divides the value by
//   1000; a ',' between integer placeholders asks for group separators.
// - The value is rounded half away from zero to the number of fraction placeholders; integers
//   are exact, floats are first reduced to 7 significant digits (as single-precision values are
//   shown), so 0.35f gives "0.4".
// - Fraction digits beyond the last '0' are dropped while they are zero, and the decimal
//   separator is written only when a fraction digit remains. An integer part of '#' alone writes
//   nothing for a zero integer part.
// - The negative sign is written only when a non-zero digit is shown.
// Any other character in a pattern throws std::invalid_argument.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "widgets/qorv_culture.h"

using QorvFormatArg = std::variant<int64_t, float, std::string>;

std::string QorvFormat(std::string_view composite, std::initializer_list<QorvFormatArg> args,
                       const QorvCulture& culture = QorvCulture::Current());

std::string QorvFormatInteger(int64_t value, const QorvCulture& culture = QorvCulture::Current());

std::string QorvFormatCustom(int64_t value, std::string_view pattern,
                             const QorvCulture& culture = QorvCulture::Current());
std::string QorvFormatCustom(float value, std::string_view pattern,
                             const QorvCulture& culture = QorvCulture::Current());

// A time span of `ticks` (100 ns) in the constant form "[-][d.]hh:mm:ss[.fffffff]": the day part
// only when there is at least one day, the seven fraction digits only when there is a fraction.
std::string QorvFormatTimeSpanConstant(int64_t ticks);
