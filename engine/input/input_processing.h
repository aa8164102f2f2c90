#pragma once
// The text parts of bindings and actions: interaction and processor lists such as
// "Press(behavior=2)" or "scaleVector2(x=2,y=2),invertVector2", and composite heads such as
// "2DVector(mode=2)".
//
// Known interactions: Press(behavior=0|1|2, pressPoint=0.5). behavior 0 acts on press (the
// default), 1 on release, 2 on press and on release. Hold(duration=0.4, pressPoint=0.5): the
// control has to stay pressed for `duration` unscaled seconds (input_action.h).
// Known processors: invert, invertVector2(invertX, invertY), scale(factor),
// scaleVector2(x, y), normalizeVector2, normalize(min, max, zero), clamp(min, max),
// axisDeadzone(min, max), stickDeadzone(min, max).
// Known composites: 2DVector / Dpad (parts up, down, left, right; mode 0 digital normalised,
// 1 digital, 2 analog) and 1DAxis (parts negative, positive).
// Anything else is kept as written, has no effect, and is reported once by the asset.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

inline constexpr float kDefaultPressPoint = 0.5f;
// A pressed control counts as released once it falls to this share of its press point.
inline constexpr float kReleaseShareOfPressPoint = 0.75f;

struct NamedCall {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;

    // A numeric ("2", "0.4") or boolean ("true", "false") parameter; `fallback` when absent or
    // not a number.
    float Param(std::string_view key, float fallback) const;
};

// Splits "a(k=v,k2=v2),b" into calls. Returns false (leaving what it could read in `out`) when
// the text is malformed: unbalanced parentheses or an empty name.
bool ParseCallList(std::string_view text, std::vector<NamedCall>& out);

inline constexpr float kDefaultHoldDuration = 0.4f;

enum class InteractionKind { Press, Hold };

struct InteractionRule {
    InteractionKind kind = InteractionKind::Press;
    int behavior = 0;  // Press only
    float pressPoint = kDefaultPressPoint;
    float duration = kDefaultHoldDuration;  // Hold only, seconds (>= 0)
};

bool IsKnownInteraction(std::string_view name);
// The first Press or Hold interaction of a list; none when it has neither.
std::optional<InteractionRule> FindInteraction(const std::vector<NamedCall>& interactions);

bool IsKnownProcessor(std::string_view name);
// Applies one processor. `vector` tells whether the value is a two-axis one (scalars travel
// in x).
glm::vec2 ApplyProcessor(const NamedCall& processor, glm::vec2 value, bool vector);
glm::vec2 ApplyProcessors(const std::vector<NamedCall>& processors, glm::vec2 value, bool vector);

enum class CompositeKind { None, Vector2D, Axis1D };
enum class CompositePart { None, Up, Down, Left, Right, Negative, Positive };

// The composite a head's path names (unknown: None).
CompositeKind CompositeFromName(std::string_view name);
// The part a part binding's name names within that composite (unknown: None).
CompositePart CompositePartFromName(CompositeKind kind, std::string_view name);

}  // namespace engine
