/*
 * Parses HTML-style colour texts, formats colours as hex or readable text, and blends and compares
 * them. Parsing trims the text and branches on a leading '#': without it the text is looked up as
 * a name, with it the digits are expanded to four byte channels. The output is assigned only after
 * the whole text has been accepted. Both hex formatters share one rounding step, so bytes parsed
 * from hex come back unchanged.
 */
#include "engine/render/color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    Color color;
};

// Names must be lower case, because the parser lowers its input before comparing. Channels are
// bytes over 255 to five places, so 0.50196 formats back to 80 hex. Here "green" is the
// half-bright one and "lime" equals Color::Green().
constexpr std::array<NamedColor, 22> kNamedColors{{
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.50196f, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.50196f, 0.50196f, 0.50196f, 1}},
    {"gray", {0.50196f, 0.50196f, 0.50196f, 1}},
    {"orange", {1, 0.64706f, 0, 1}},
    {"purple", {0.50196f, 0, 0.50196f, 1}},
    {"lightblue", {0.67843f, 0.84706f, 0.90196f, 1}},
    {"darkblue", {0, 0, 0.62745f, 1}},
    {"brown", {0.64706f, 0.16471f, 0.16471f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"maroon", {0.50196f, 0, 0, 1}},
    {"navy", {0, 0, 0.50196f, 1}},
    {"olive", {0.50196f, 0.50196f, 0, 1}},
    {"silver", {0.75294f, 0.75294f, 0.75294f, 1}},
    {"teal", {0, 0.50196f, 0.50196f, 1}},
    {"clear", {0, 0, 0, 0}},
}};

// Returns -1 for a character that is not a hex digit, which the parser takes as failure.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamping first keeps the result in 0..255, so it fits two hex digits. Halves round up: 0.5 gives
// 127.5 and then 128.
int ToByte(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::string_view Trim(std::string_view s) {
    // The cast is required: isspace is undefined for negative char values, which non-ASCII bytes
    // can have.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

}  // namespace

Color Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The limit itself counts as equal. A NaN channel fails its comparison, so such a colour does not
// even equal itself here.
bool ApproximatelyEqual(const Color& a, const Color& b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

std::string ToString(const Color& c) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return buffer;
}

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& out) {
    text = Trim(text);
    if (text.empty()) return false;
    // Hex digits without the '#' are treated as a name, so "fff" fails.
    if (text.front() != '#') {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const auto& named : kNamedColors) {
            if (named.name == lower) {
                out = named.color;
                return true;
            }
        }
        return false;
    }
    std::string_view hex = text.substr(1);
    std::array<int, 8> digits{};
    // Checked before the loop because digits has room for eight entries only.
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (size_t i = 0; i < hex.size(); ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return false;
    }
    // Alpha starts opaque and is overwritten only by the 4 and 8 digit forms.
    std::array<int, 4> channels{0, 0, 0, 255};
    if (hex.size() <= 4) {
        // Multiplying by 17 repeats the digit, as the short form requires: F gives 15 * 17 = 255
        // and 8 gives 136, which is 88 hex.
        for (size_t i = 0; i < hex.size(); ++i)
            channels[i] = digits[i] * 17;
    } else {
        // Two digits make one channel, high digit first: "80" gives 8 * 16 + 0 = 128.
        for (size_t i = 0; i < hex.size() / 2; ++i)
            channels[i] = digits[2 * i] * 16 + digits[2 * i + 1];
    }
    out = Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f,
                channels[3] / 255.0f);
    return true;
}

std::string ColorUtility::ToHtmlStringRGB(const Color& c) {
    // Six digits and the terminator need 7 bytes; this relies on ToByte never exceeding 255.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b));
    return buffer;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& c) {
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "%02X%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b),
                  ToByte(c.a));
    return buffer;
}

}  // namespace engine
