#pragma once
// The argument a designer-bound operation receives: nothing, one bool, int, float or string, or
// a scene object or a transform (held by handle, so it reads none once destroyed).
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/base/handle.h"
#include "engine/base/object.h"

namespace engine {

// Index order matches EventArg's alternatives.
enum class ArgKind { None, Bool, Int, Float, String, Object, Transform };

// A scene object, or the transform of one, as an argument.
struct ObjectArg {
    Ref<Object> object;
    friend bool operator==(const ObjectArg&, const ObjectArg&) = default;
};
struct TransformArg {
    Ref<Object> object;
    friend bool operator==(const TransformArg&, const TransformArg&) = default;
};

using EventArg =
    std::variant<std::monostate, bool, int, float, std::string, ObjectArg, TransformArg>;

std::string_view ToString(ArgKind kind);
inline ArgKind KindOf(const EventArg& arg) {
    return static_cast<ArgKind>(arg.index());
}
inline bool IsObjectKind(ArgKind kind) {
    return kind == ArgKind::Object || kind == ArgKind::Transform;
}
// The object an Object or Transform argument refers to (none for the other kinds, and once the
// object is destroyed).
Object* ArgObject(const EventArg& arg);
// True for an Object or Transform argument that was given an object which has since been
// destroyed (a listener with such a static value is skipped, as one with a destroyed target is).
bool IsDeadObjectArg(const EventArg& arg);

// The kind of a C++ parameter or event value type, and its conversions. Bindable: bool, int,
// float, std::string, Object* and Transform*.
template <class T>
struct ArgTraits {
    static constexpr bool kBindable = false;
};
template <class T>
struct ValueArgTraits {
    static constexpr bool kBindable = true;
    static EventArg ToArg(const T& value) { return EventArg(value); }
    static std::optional<T> FromArg(const EventArg& arg) {
        if (const T* v = std::get_if<T>(&arg)) return *v;
        return std::nullopt;
    }
};
template <>
struct ArgTraits<bool> : ValueArgTraits<bool> {
    static constexpr ArgKind kKind = ArgKind::Bool;
};
template <>
struct ArgTraits<int> : ValueArgTraits<int> {
    static constexpr ArgKind kKind = ArgKind::Int;
};
template <>
struct ArgTraits<float> : ValueArgTraits<float> {
    static constexpr ArgKind kKind = ArgKind::Float;
};
template <>
struct ArgTraits<std::string> : ValueArgTraits<std::string> {
    static constexpr ArgKind kKind = ArgKind::String;
};
// Object* and Transform* travel as handles; a none handle arrives as nullptr.
template <>
struct ArgTraits<Object*> {
    static constexpr bool kBindable = true;
    static constexpr ArgKind kKind = ArgKind::Object;
    static EventArg ToArg(Object* value) { return EventArg(ObjectArg{Ref<Object>(value)}); }
    static std::optional<Object*> FromArg(const EventArg& arg) {
        if (KindOf(arg) != ArgKind::Object) return std::nullopt;
        return ArgObject(arg);
    }
};
template <>
struct ArgTraits<Transform*> {
    static constexpr bool kBindable = true;
    static constexpr ArgKind kKind = ArgKind::Transform;
    static EventArg ToArg(Transform* value) {
        return EventArg(TransformArg{Ref<Object>(value ? &value->gameObject() : nullptr)});
    }
    static std::optional<Transform*> FromArg(const EventArg& arg) {
        if (KindOf(arg) != ArgKind::Transform) return std::nullopt;
        Object* o = ArgObject(arg);
        return o ? &o->transform() : nullptr;
    }
};

template <class T>
concept BindableValue = ArgTraits<std::remove_cvref_t<T>>::kBindable;

// A static designer value converted to the parameter kind an operation takes: the same kind
// as is, an int where a float is wanted, a float with an integral value where an int is wanted,
// an object where a transform is wanted (its transform) and the other way round.
// Anything else (a string for a bool, 1.5 for an int, ...) gives nullopt.
std::optional<EventArg> CoerceArg(const EventArg& value, ArgKind wanted);

// Readable form for log lines: none, true, 3, 0.5, "text", object 'Name', transform 'Name'.
std::string Describe(const EventArg& value);

}  // namespace engine
