#pragma once
// Colours: four floats (red, green, blue, alpha), nominally 0..1 (float textures may hold more).
// HTML colour texts (ColorUtility) use this grammar, case-insensitive, surrounding blanks allowed:
//   "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hex digits; a missing alpha is opaque), or one of the
//   names red, green, blue, white, black, yellow, cyan, magenta, grey, gray, orange, purple,
//   lightblue, darkblue, brown, lime, maroon, navy, olive, silver, teal, clear (transparent black).
// Anything else fails to parse.
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(const Color& x, float s) {
        return {x.r * s, x.g * s, x.b * s, x.a * s};
    }
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
};

// Channel-wise a + (b - a) * t, t clamped to [0, 1].
Color Lerp(const Color& a, const Color& b, float t);
// Every channel within `tolerance`.
bool ApproximatelyEqual(const Color& a, const Color& b, float tolerance = 1e-4f);
// "RGBA(0.100, 0.200, 0.300, 1.000)", for test messages and logs.
std::string ToString(const Color& c);

class ColorUtility {
public:
    // Parses the grammar above into `out`; on failure `out` is left alone and false returned.
    static bool TryParseHtmlString(std::string_view text, Color& out);
    // "RRGGBB" / "RRGGBBAA" in upper-case hex, channels clamped to 0..1 and rounded.
    static std::string ToHtmlStringRGB(const Color& c);
    static std::string ToHtmlStringRGBA(const Color& c);
};

}  // namespace engine
