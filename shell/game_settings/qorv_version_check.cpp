/*
 * Turns version text into three numbers and compares them in order. PartialVersion cuts and
 * splits, Parse calls it once per part, and LessThan holds the ordering from which the other
 * comparisons are derived, so a change of ordering belongs there.
 */
#include "shell/game_settings/qorv_version_check.h"

#include <cctype>
#include <charconv>
#include <tuple>

namespace Qorv::QorvCore::Scripts::GameSettings {
namespace {

bool IsSpace(char c) {
    // std::isspace is undefined for negative values other than EOF, which a plain char can hold;
    // hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A decimal integer with one optional sign and surrounding white space; false when the text is
// not exactly that or does not fit 32 bits.
bool ParseInt(std::string_view text, int32_t& out) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    // from_chars takes a '-' of its own; after a '+' no second sign may follow.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Stopping short of the end means trailing text: "3x" parses 3 but leaves ptr at the 'x', so
    // it is refused.
    return ec == std::errc() && ptr == end;
}

}  // namespace

int32_t QorvVersionCheck::PartialVersion(std::string_view version, int index) {
    const size_t cut = version.find_first_of("abfp");
    if (cut != std::string_view::npos) version = version.substr(0, cut);
    if (index < 0) return 0;
    size_t start = 0;
    for (int part = 0;; ++part) {
        const size_t dot = version.find('.', start);
        if (part == index) {
            int32_t value = 0;
            const std::string_view piece =
                version.substr(start, dot == std::string_view::npos ? version.npos : dot - start);
            // After a refusal value may already hold a number, 3 for "3x", so the returned flag
            // decides, not value.
            return ParseInt(piece, value) ? value : 0;
        }
        // No dot is left, so the wanted part is missing: "1.2" with index 2 ends here at part 1.
        if (dot == std::string_view::npos) return 0;
        start = dot + 1;
    }
}

QorvVersionCheck::Version QorvVersionCheck::Parse(std::string_view version) {
    return {PartialVersion(version, 0), PartialVersion(version, 1), PartialVersion(version, 2)};
}

bool QorvVersionCheck::LessThan(std::string_view a, std::string_view b) {
    const Version va = Parse(a), vb = Parse(b);
    // The first differing part decides: 1.9.5 is below 1.10.0 because 9 < 10, and patch is not
    // consulted.
    return std::tie(va.major, va.minor, va.patch) < std::tie(vb.major, vb.minor, vb.patch);
}

bool QorvVersionCheck::LessThanOrEqual(std::string_view a, std::string_view b) {
    return LessThan(a, b) || !LessThan(b, a);
}
bool QorvVersionCheck::GreaterThan(std::string_view a, std::string_view b) {
    return !LessThanOrEqual(a, b);
}
bool QorvVersionCheck::GreaterThanOrEqual(std::string_view a, std::string_view b) {
    return !LessThan(a, b);
}
bool QorvVersionCheck::Equal(std::string_view a, std::string_view b) {
    return !LessThan(a, b) && !LessThan(b, a);
}

}  // namespace Qorv::QorvCore::Scripts::GameSettings
