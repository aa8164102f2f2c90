#pragma once
// Parameter values and the ordered parameter dictionary of analytics records.
//
// ParamValue is untyped, like the values producers hand over: nothing, text, a 32-bit integer, an
// enumeration value (any enum; it remembers its type and member name), a 32-bit float, or a
// payload object (shared, of any class; a null object is nothing).
//
// ParamValue::As<T>(key) is the conversion behind QorvGameEvent::TryGetParam<T> (the key only
// names the parameter in error messages):
// - T = std::string: returns std::optional<std::string>; nothing -> empty; text -> the text.
// - T = std::shared_ptr<U>: nothing -> null; an object of class U -> it (no base-class reads).
// - T = std::optional<float>: nothing -> empty; a float -> the float.
// - T = int32_t or an enumeration: returns T; an integer or any enumeration value -> the number;
//   nothing -> NullReferenceError.
// Any other stored value -> InvalidCastError.
//
// EventParamsDictionary keeps its entries in the order they were added; keys are unique. Add
// refuses a key that is present (DuplicateKeyError, nothing changes). Not locked: a dictionary
// belongs to the main thread like the records that share it.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "analytics/analytics_errors.h"

namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime {

namespace detail {

template <class E>
concept HasEnumName = requires(E value) {
    { EnumName(value) } -> std::convertible_to<std::string_view>;
};

template <class T>
concept HasTypeName = requires {
    { T::kTypeName } -> std::convertible_to<std::string_view>;
};

template <class T>
struct ParamRead {
    static_assert(std::is_same_v<T, int32_t> || std::is_enum_v<T>,
                  "parameters read as text, std::shared_ptr<U>, std::optional<float>, int32_t "
                  "or an enumeration");
    using type = T;
};
template <>
struct ParamRead<std::string> {
    using type = std::optional<std::string>;
};
template <>
struct ParamRead<std::optional<float>> {
    using type = std::optional<float>;
};
template <class U>
struct ParamRead<std::shared_ptr<U>> {
    using type = std::shared_ptr<U>;
};

template <class T>
inline constexpr bool kIsSharedPtr = false;
template <class U>
inline constexpr bool kIsSharedPtr<std::shared_ptr<U>> = true;

}  // namespace detail

// What TryGetParam<T> returns (see the table above).
template <class T>
using ParamReadResult = typename detail::ParamRead<T>::type;

class ParamValue {
public:
    enum class Kind { Nothing, Text, Int, Enum, Float, Object };

    ParamValue() = default;
    ParamValue(std::nullptr_t) {}
    ParamValue(std::string text) : value_(std::move(text)) {}
    ParamValue(std::string_view text) : value_(std::string(text)) {}
    // A null pointer is nothing.
    ParamValue(const char* text) {
        if (text) value_ = std::string(text);
    }
    ParamValue(int32_t value) : value_(value) {}
    ParamValue(float value) : value_(value) {}
    template <class E>
    requires std::is_enum_v<E> ParamValue(E value) : value_(MakeEnum(value)) {}

    // A payload object; its text is the class's kTypeName when it has one, else "object".
    template <class T>
    static ParamValue Object(std::shared_ptr<T> object) {
        ParamValue v;
        if (!object) return v;
        std::string text = "object";
        if constexpr (detail::HasTypeName<T>) text = std::string(T::kTypeName);
        auto erased = std::const_pointer_cast<void>(std::static_pointer_cast<const void>(object));
        v.value_ = ObjectValue{std::move(erased), std::type_index(typeid(T)), std::move(text)};
        return v;
    }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool IsNothing() const { return kind() == Kind::Nothing; }

    // Text form: text as is, integers in decimal, enumeration values by member name (their
    // number when outside the enumeration), floats in shortest round-trip form, objects by their
    // class text, nothing as empty.
    std::string ToText() const;

    template <class T>
    ParamReadResult<T> As(std::string_view key) const;

    // Same kind and value (objects: the same object; enumerations: the same type and value).
    friend bool operator==(const ParamValue& a, const ParamValue& b);

private:
    struct EnumValue {
        std::type_index type;
        int32_t value;
        std::string name;
    };
    struct ObjectValue {
        std::shared_ptr<void> object;
        std::type_index type;
        std::string text;
    };

    template <class E>
    static EnumValue MakeEnum(E value) {
        std::string name;
        if constexpr (detail::HasEnumName<E>) name = std::string(EnumName(value));
        return EnumValue{std::type_index(typeid(E)), static_cast<int32_t>(value), std::move(name)};
    }

    [[noreturn]] void FailCast(std::string_view key, std::string_view wanted) const;
    [[noreturn]] static void FailNull(std::string_view key, std::string_view wanted);
    std::string_view KindName() const;

    std::variant<std::monostate, std::string, int32_t, EnumValue, float, ObjectValue> value_;
};

template <class T>
ParamReadResult<T> ParamValue::As(std::string_view key) const {
    if constexpr (std::is_same_v<T, std::string>) {
        if (IsNothing()) return std::nullopt;
        if (auto* text = std::get_if<std::string>(&value_)) return *text;
        FailCast(key, "text");
    } else if constexpr (std::is_same_v<T, std::optional<float>>) {
        if (IsNothing()) return std::nullopt;
        if (auto* f = std::get_if<float>(&value_)) return *f;
        FailCast(key, "a float");
    } else if constexpr (detail::kIsSharedPtr<T>) {
        using U = typename T::element_type;
        if (IsNothing()) return nullptr;
        if (auto* o = std::get_if<ObjectValue>(&value_); o && o->type == typeid(U))
            return std::static_pointer_cast<U>(o->object);
        FailCast(key, "an object of the requested class");
    } else {
        if (auto* i = std::get_if<int32_t>(&value_)) return static_cast<T>(*i);
        if (auto* e = std::get_if<EnumValue>(&value_)) return static_cast<T>(e->value);
        if (IsNothing()) FailNull(key, std::is_enum_v<T> ? "an enumeration" : "an integer");
        FailCast(key, std::is_enum_v<T> ? "an enumeration" : "an integer");
    }
}

class EventParamsDictionary {
public:
    using Entry = std::pair<std::string, ParamValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    EventParamsDictionary() = default;
    // Adds each entry in order (a repeated key fails like Add).
    EventParamsDictionary(std::initializer_list<Entry> entries);

    // Appends; throws DuplicateKeyError, changing nothing, when the key is present.
    void Add(std::string key, ParamValue value);
    // Replaces the value of a present key (keeping its place) or appends.
    void Set(std::string key, ParamValue value);
    bool Remove(std::string_view key);

    bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
    // The value under `key`, or none.
    const ParamValue* Find(std::string_view key) const;
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace Qorv::QorvCore::Scripts::GameAnalytics::Runtime
