/*
 * Turns the text lists on bindings and actions into names with parameters, then derives an
 * interaction rule from them or runs an input value through them. ParseCallList cuts the text at
 * commas outside parentheses and ParseOne splits each piece; parameter values stay text until
 * Param converts them at lookup. Names and keys are matched without regard to case.
 * ApplyProcessors hands each result to the next processor, so the order of the list matters.
 * Nothing is kept between calls.
 */
#include "engine/input/input_processing.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
    // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads one call, with or without a parameter list. For "scale(factor=2)", open is 5 and the size
// 15, so inner is the 8 characters from index 6, "factor=2". A false return can leave `call`
// partly filled.
bool ParseOne(std::string_view text, NamedCall& call) {
    text = Trim(text);
    size_t open = text.find('(');
    if (open == std::string_view::npos) {
        call.name = std::string(text);
        return !call.name.empty() && text.find(')') == std::string_view::npos;
    }
    // The '(' found above means there is a last character to read. Once that is ')', size - open -
    // 2 is at least 0 and cannot wrap.
    if (text.back() != ')') return false;
    call.name = std::string(Trim(text.substr(0, open)));
    std::string_view inner = text.substr(open + 1, text.size() - open - 2);
    if (inner.find_first_of("()") != std::string_view::npos) return false;
    size_t start = 0;
    // The <= gives an empty list and a trailing comma one more pass, whose empty item is skipped,
    // so "Press()" and "scale(factor=2,)" both parse.
    while (start <= inner.size()) {
        size_t comma = inner.find(',', start);
        std::string_view item = Trim(inner.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (!item.empty()) {
            size_t eq = item.find('=');
            if (eq == std::string_view::npos) return false;
            // Splits at the first '=', so any further '=' stays in the value.
            call.params.emplace_back(std::string(Trim(item.substr(0, eq))),
                                     std::string(Trim(item.substr(eq + 1))));
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return !call.name.empty();
}

// Remaps a magnitude from [min, max] to [0, 1]. With 0.125 and 0.925, 0.525 gives 0.4 / 0.8 = 0.5.
float DeadzoneScale(float magnitude, float min, float max) {
    if (magnitude < min) return 0.0f;
    if (magnitude > max) return 1.0f;
    // When min equals max, a magnitude exactly there would divide 0 by 0; it counts as full
    // instead.
    return max > min ? (magnitude - min) / (max - min) : 1.0f;
}

}  // namespace

float NamedCall::Param(std::string_view key, float fallback) const {
    for (const auto& [k, v] : params) {
        // The first matching key decides, so a later duplicate is not read even when the first has
        // no usable number.
        if (!EqualsIgnoreCase(k, key)) continue;
        if (EqualsIgnoreCase(v, "true")) return 1.0f;
        if (EqualsIgnoreCase(v, "false")) return 0.0f;
        float out = 0.0f;
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
        // The whole text has to be consumed: "2x" gives the fallback, not 2.
        if (ec == std::errc() && ptr == v.data() + v.size()) return out;
        return fallback;
    }
    return fallback;
}

// Appends to `out` without clearing it. Blank text is a valid list of no calls.
bool ParseCallList(std::string_view text, std::vector<NamedCall>& out) {
    text = Trim(text);
    if (text.empty()) return true;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // A pretend comma after the last character closes the final call, so it needs no code of
        // its own after the loop.
        const char c = i < text.size() ? text[i] : ',';
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) return false;
        if (c == ',' && depth == 0) {
            NamedCall call;
            // An empty piece has no name and fails here, so "invert,,scale" and a trailing comma
            // between calls are both malformed.
            if (!ParseOne(text.substr(start, i - start), call)) return false;
            out.push_back(std::move(call));
            start = i + 1;
        }
    }
    // With a '(' left open the pretend comma is not at depth 0, so the last call is not added and
    // the result is false.
    return depth == 0;
}

bool IsKnownInteraction(std::string_view name) {
    return EqualsIgnoreCase(name, "Press") || EqualsIgnoreCase(name, "Hold");
}

std::optional<InteractionRule> FindInteraction(const std::vector<NamedCall>& interactions) {
    for (const auto& call : interactions) {
        const bool hold = EqualsIgnoreCase(call.name, "Hold");
        if (!hold && !EqualsIgnoreCase(call.name, "Press")) continue;
        InteractionRule rule;
        rule.kind = hold ? InteractionKind::Hold : InteractionKind::Press;
        if (!hold) rule.behavior = std::clamp(static_cast<int>(call.Param("behavior", 0.0f)), 0, 2);
        rule.pressPoint = call.Param("pressPoint", kDefaultPressPoint);
        // Written as a negated comparison so that NaN, which from_chars can read from "nan", also
        // falls back to the default.
        if (!(rule.pressPoint > 0.0f)) rule.pressPoint = kDefaultPressPoint;
        if (hold) {
            rule.duration = call.Param("duration", kDefaultHoldDuration);
            // Zero is a valid duration; negative, NaN and infinite ones are replaced.
            if (!(rule.duration >= 0.0f) || !std::isfinite(rule.duration))
                rule.duration = kDefaultHoldDuration;
        }
        return rule;
    }
    return std::nullopt;
}

bool IsKnownProcessor(std::string_view name) {
    static constexpr std::string_view kKnown[] = {
        "invert",    "invertVector2", "scale",        "scaleVector2", "normalizeVector2",
        "normalize", "clamp",         "axisDeadzone", "stickDeadzone"};
    return std::any_of(std::begin(kKnown), std::end(kKnown),
                       [&](std::string_view k) { return EqualsIgnoreCase(k, name); });
}

// Scalar processors change x and pass y through. An unknown name returns the value unchanged.
glm::vec2 ApplyProcessor(const NamedCall& p, glm::vec2 v, bool vector) {
    const std::string_view n = p.name;
    if (EqualsIgnoreCase(n, "invert")) return vector ? -v : glm::vec2(-v.x, v.y);
    if (EqualsIgnoreCase(n, "invertVector2")) {
        // A missing parameter means invert, so "invertVector2(invertX=false)" flips y alone.
        if (p.Param("invertX", 1.0f) != 0.0f) v.x = -v.x;
        if (p.Param("invertY", 1.0f) != 0.0f) v.y = -v.y;
        return v;
    }
    if (EqualsIgnoreCase(n, "scale")) {
        const float f = p.Param("factor", 1.0f);
        return vector ? v * f : glm::vec2(v.x * f, v.y);
    }
    if (EqualsIgnoreCase(n, "scaleVector2"))
        return {v.x * p.Param("x", 1.0f), v.y * p.Param("y", 1.0f)};
    if (EqualsIgnoreCase(n, "normalizeVector2")) {
        const float len = glm::length(v);
        return len > 0.0f ? v / len : v;
    }
    if (EqualsIgnoreCase(n, "normalize")) {
        const float min = p.Param("min", 0.0f), max = p.Param("max", 1.0f);
        // Without "zero" it equals min, which selects the one-sided mapping further down.
        const float zero = p.Param("zero", min);
        // An empty range would divide by zero below.
        if (max == min) return {0.0f, v.y};
        if (zero > min) {
            // Two-sided: [min, zero] maps to [-1, 0] and [zero, max] to [0, 1].
            float x = v.x >= zero ? (v.x - zero) / (max - zero) : -(zero - v.x) / (zero - min);
            return {std::clamp(x, -1.0f, 1.0f), v.y};
        }
        // With min 2 and max 6, 3 gives 0.25 and 10 is clamped to 1.
        return {std::clamp((v.x - min) / (max - min), 0.0f, 1.0f), v.y};
    }
    // std::clamp requires its low bound not to exceed its high one, so max is raised to min if
    // needed: "clamp(min=3)" leaves max at 1, raises it to 3 and returns 3 for any number.
    if (EqualsIgnoreCase(n, "clamp"))
        return {std::clamp(v.x, p.Param("min", 0.0f),
                           std::max(p.Param("min", 0.0f), p.Param("max", 1.0f))),
                v.y};
    if (EqualsIgnoreCase(n, "axisDeadzone")) {
        const float scaled =
            DeadzoneScale(std::fabs(v.x), p.Param("min", 0.125f), p.Param("max", 0.925f));
        // The scaling works on the magnitude, and the sign is put back here: -0.525 gives -0.5 by
        // default. Zero is handled apart because with min and max both 0 the scale would be 1.
        return {v.x == 0.0f ? 0.0f : std::copysign(scaled, v.x), v.y};
    }
    if (EqualsIgnoreCase(n, "stickDeadzone")) {
        const float mag = glm::length(v);
        if (mag <= 0.0f) return v;
        // Scales the length and keeps the direction, unlike a deadzone per axis. By default
        // (0.315, 0.42) has length 0.525, so the result is (0.6, 0.8) * 0.5 = (0.3, 0.4).
        return v / mag * DeadzoneScale(mag, p.Param("min", 0.125f), p.Param("max", 0.925f));
    }
    return v;
}

glm::vec2 ApplyProcessors(const std::vector<NamedCall>& processors, glm::vec2 value, bool vector) {
    for (const auto& p : processors)
        value = ApplyProcessor(p, value, vector);
    return value;
}

CompositeKind CompositeFromName(std::string_view name) {
    if (EqualsIgnoreCase(name, "2DVector") || EqualsIgnoreCase(name, "Dpad"))
        return CompositeKind::Vector2D;
    if (EqualsIgnoreCase(name, "1DAxis") || EqualsIgnoreCase(name, "Axis"))
        return CompositeKind::Axis1D;
    return CompositeKind::None;
}

// A part name counts only within its own composite: "up" in an Axis1D gives None.
CompositePart CompositePartFromName(CompositeKind kind, std::string_view name) {
    if (kind == CompositeKind::Vector2D) {
        if (EqualsIgnoreCase(name, "up")) return CompositePart::Up;
        if (EqualsIgnoreCase(name, "down")) return CompositePart::Down;
        if (EqualsIgnoreCase(name, "left")) return CompositePart::Left;
        if (EqualsIgnoreCase(name, "right")) return CompositePart::Right;
    }
    if (kind == CompositeKind::Axis1D) {
        if (EqualsIgnoreCase(name, "negative")) return CompositePart::Negative;
        if (EqualsIgnoreCase(name, "positive")) return CompositePart::Positive;
    }
    return CompositePart::None;
}

}  // namespace engine
