#pragma once
// The argument a designer-bound operation receives: nothing, or one bool, int, float or string.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

// Index order matches EventArg's alternatives.
enum class ArgKind { None, Bool, Int, Float, String };

using EventArg = std::variant<std::monostate, bool, int, float, std::string>;

std::string_view ToString(ArgKind kind);
inline ArgKind KindOf(const EventArg& arg) {
    return static_cast<ArgKind>(arg.index());
}

// The kind of a C++ parameter or event value type; only the four value types are bindable.
template <class T>
struct ArgTraits {
    static constexpr bool kBindable = false;
};
template <>
struct ArgTraits<bool> {
    static constexpr bool kBindable = true;
    static constexpr ArgKind kKind = ArgKind::Bool;
};
template <>
struct ArgTraits<int> {
    static constexpr bool kBindable = true;
    static constexpr ArgKind kKind = ArgKind::Int;
};
template <>
struct ArgTraits<float> {
    static constexpr bool kBindable = true;
    static constexpr ArgKind kKind = ArgKind::Float;
};
template <>
struct ArgTraits<std::string> {
    static constexpr bool kBindable = true;
    static constexpr ArgKind kKind = ArgKind::String;
};

template <class T>
concept BindableValue = ArgTraits<std::remove_cvref_t<T>>::kBindable;

// A static designer value converted to the parameter kind an operation takes: the same kind
// as is, an int where a float is wanted, a float with an integral value where an int is wanted.
// Anything else (a string for a bool, 1.5 for an int, ...) gives nullopt.
std::optional<EventArg> CoerceArg(const EventArg& value, ArgKind wanted);

// Readable form for log lines: none, true, 3, 0.5, "text".
std::string Describe(const EventArg& value);

}  // namespace engine
