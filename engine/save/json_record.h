#pragma once
// JSON for plain records.
//
// A record lists its fields once, inside its declaration:
//
//     struct StorageItem {
//         ResourceType Type = ResourceType::None;
//         int Count = 0;
//         RW_RECORD(StorageItem, Type, Count);
//     };
//
// Writing (ToJson) gives an object with the fields under their member names, in the listed order,
// and no white space: {"Type":1,"Count":5}. Field types: bool, integers, floating point,
// std::string, enumerations (written as their integer value), std::vector of any of these, and
// other records. Non-finite floating-point values are written as null. Texts that are not valid
// UTF-8 have the bad bytes replaced by U+FFFD.
//
// Reading (FromJson) is liberal about white space, member order and extra members (ignored).
// A missing member, or one that is null, keeps the value the record's default constructor gives
// it. Malformed text, a non-object, a value of the wrong JSON type or an integer outside the
// field's range gives nullopt and one error line naming the record and the field path, e.g.
// "Cannot read StorageRecord from JSON: Items[1].Count must be an integer". An enumeration field
// takes any integer in its underlying type's range; checking it is a known value is the caller's.
//
// Hooks: a record may declare `void OnBeforeStore()` and `void OnAfterRestore()`. The writer
// calls OnBeforeStore on a copy of the record just before its fields are written (a const member
// is called on the record itself), so ToJson never changes its argument. The reader calls
// OnAfterRestore once the record's fields have been read. Nested records and records in vectors
// get their hooks too. The hooks may be private: RW_RECORD makes the reader and writer friends.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"

namespace engine::record_detail {
struct Access;
}  // namespace engine::record_detail

// Place anywhere inside the record's declaration, in any access section.
#define RW_RECORD(record_type, ...)                         \
    using RwRecordSelf = record_type;                       \
    static constexpr std::string_view RwRecordName() {      \
        return #record_type;                                \
    }                                                       \
    static constexpr std::string_view RwRecordFieldList() { \
        return #__VA_ARGS__;                                \
    }                                                       \
    auto RwRecordFields() {                                 \
        return std::tie(__VA_ARGS__);                       \
    }                                                       \
    auto RwRecordFields() const {                           \
        return std::tie(__VA_ARGS__);                       \
    }                                                       \
    friend struct ::engine::record_detail::Access

namespace engine {
namespace record_detail {

using Json = nlohmann::ordered_json;

// ---- Field names, taken apart from the macro's stringised list at compile time ----

consteval bool IsNameChar(char c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

consteval std::string_view Trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

consteval size_t CountNames(std::string_view list) {
    if (Trim(list).empty()) return 0;
    size_t count = 1;
    for (char c : list)
        count += c == ',' ? 1 : 0;
    return count;
}

template <size_t N>
consteval std::array<std::string_view, N> SplitNames(std::string_view list) {
    std::array<std::string_view, N> names{};
    size_t index = 0;
    size_t start = 0;
    for (size_t i = 0; N > 0 && i <= list.size(); ++i) {
        if (i < list.size() && list[i] != ',') continue;
        names[index++] = Trim(list.substr(start, i - start));
        start = i + 1;
    }
    return names;
}

template <size_t N>
consteval bool AreValidNames(const std::array<std::string_view, N>& names) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i].empty() || (names[i][0] >= '0' && names[i][0] <= '9')) return false;
        for (char c : names[i])
            if (!IsNameChar(c)) return false;
        for (size_t k = 0; k < i; ++k)
            if (names[k] == names[i]) return false;
    }
    return true;
}

template <class>
inline constexpr bool kIsVector = false;
template <class T, class A>
inline constexpr bool kIsVector<std::vector<T, A>> = true;

template <class>
inline constexpr bool kUnsupported = false;

// The only code that touches the members RW_RECORD declares (and the hooks, which may be private).
struct Access {
    template <class T>
    static constexpr bool kIsRecord = requires {
        typename T::RwRecordSelf;
        requires std::is_same_v<typename T::RwRecordSelf, T>;
    };
    template <class T>
    static constexpr bool kHasBeforeStore = requires(T& record) {
        record.OnBeforeStore();
    };
    template <class T>
    static constexpr bool kHasConstBeforeStore = requires(const T& record) {
        record.OnBeforeStore();
    };
    template <class T>
    static constexpr bool kHasAfterRestore = requires(T& record) {
        record.OnAfterRestore();
    };

    template <class T>
    static constexpr std::string_view Name() {
        return T::RwRecordName();
    }

    template <class T>
    static constexpr auto Names() {
        constexpr std::string_view list = T::RwRecordFieldList();
        constexpr auto names = SplitNames<CountNames(list)>(list);
        static_assert(AreValidNames(names), "RW_RECORD lists each member once, by its plain name");
        return names;
    }

    template <class T>
    static auto Fields(T& record) {
        return record.RwRecordFields();
    }

    template <class T>
    static void BeforeStore(T& record) {
        record.OnBeforeStore();
    }
    template <class T>
    static void AfterRestore(T& record) {
        record.OnAfterRestore();
    }
};

template <class T>
concept Record = Access::kIsRecord<T>;

// ---- Writing ----

template <class V>
Json WriteValue(const V& value);

template <Record T>
Json WriteFields(const T& record) {
    constexpr auto names = Access::Names<T>();
    const auto fields = Access::Fields(record);
    static_assert(names.size() == std::tuple_size_v<decltype(fields)>);
    Json out = Json::object();
    [&]<size_t... I>(std::index_sequence<I...>) {
        ((out[std::string(names[I])] = WriteValue(std::get<I>(fields))), ...);
    }
    (std::make_index_sequence<names.size()>{});
    return out;
}

template <Record T>
Json WriteRecord(const T& record) {
    if constexpr (Access::kHasConstBeforeStore<T>) {
        Access::BeforeStore(record);
        return WriteFields(record);
    } else if constexpr (Access::kHasBeforeStore<T>) {
        T copy = record;
        Access::BeforeStore(copy);
        return WriteFields(copy);
    } else {
        return WriteFields(record);
    }
}

template <class I>
Json WriteInteger(I value) {
    if constexpr (std::is_signed_v<I>)
        return static_cast<int64_t>(value);
    else
        return static_cast<uint64_t>(value);
}

template <class V>
Json WriteValue(const V& value) {
    if constexpr (std::is_same_v<V, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<V>) {
        return WriteInteger(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_integral_v<V>) {
        return WriteInteger(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        return static_cast<double>(value);
    } else if constexpr (std::is_same_v<V, std::string>) {
        return value;
    } else if constexpr (kIsVector<V>) {
        Json out = Json::array();
        for (const typename V::value_type& item : value)
            out.push_back(WriteValue(item));
        return out;
    } else if constexpr (Record<V>) {
        return WriteRecord(value);
    } else {
        static_assert(kUnsupported<V>, "this field type cannot be written as JSON");
    }
}

// ---- Reading ----

struct ReadError {
    std::string path;     // "Items[1].Count"
    std::string problem;  // "must be an integer"
};

inline void PrefixPath(ReadError& error, std::string step) {
    if (!error.path.empty() && error.path.front() != '[') step += '.';
    error.path = std::move(step) + error.path;
}

template <class V>
bool ReadValue(const Json& json, V& out, ReadError& error);

template <class I>
bool ReadInteger(const Json& json, I& out, ReadError& error) {
    if (!json.is_number_integer()) {
        error.problem = "must be an integer";
        return false;
    }
    bool in_range;
    if (json.is_number_unsigned()) {
        const auto value = json.get<uint64_t>();
        in_range = value <= static_cast<uint64_t>(std::numeric_limits<I>::max());
        if (in_range) out = static_cast<I>(value);
    } else {
        const auto value = json.get<int64_t>();
        if constexpr (std::is_signed_v<I>)
            in_range = value >= static_cast<int64_t>(std::numeric_limits<I>::min()) &&
                       value <= static_cast<int64_t>(std::numeric_limits<I>::max());
        else
            in_range = value >= 0 && static_cast<uint64_t>(value) <=
                                         static_cast<uint64_t>(std::numeric_limits<I>::max());
        if (in_range) out = static_cast<I>(value);
    }
    if (!in_range) error.problem = "is out of range";
    return in_range;
}

template <Record T>
bool ReadRecord(const Json& json, T& record, ReadError& error) {
    if (!json.is_object()) {
        error.problem = "must be an object";
        return false;
    }
    constexpr auto names = Access::Names<T>();
    auto fields = Access::Fields(record);
    const bool ok = [&]<size_t... I>(std::index_sequence<I...>) {
        const auto read_one = [&](std::string_view name, auto& field) {
            const auto found = json.find(name);
            if (found == json.end() || found->is_null()) return true;
            if (ReadValue(*found, field, error)) return true;
            PrefixPath(error, std::string(name));
            return false;
        };
        return (read_one(names[I], std::get<I>(fields)) && ...);
    }
    (std::make_index_sequence<names.size()>{});
    if (!ok) return false;
    if constexpr (Access::kHasAfterRestore<T>) Access::AfterRestore(record);
    return true;
}

template <class V>
bool ReadValue(const Json& json, V& out, ReadError& error) {
    if constexpr (std::is_same_v<V, bool>) {
        if (!json.is_boolean()) {
            error.problem = "must be true or false";
            return false;
        }
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<V>) {
        std::underlying_type_t<V> raw{};
        if (!ReadInteger(json, raw, error)) return false;
        out = static_cast<V>(raw);
        return true;
    } else if constexpr (std::is_integral_v<V>) {
        return ReadInteger(json, out, error);
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!json.is_number()) {
            error.problem = "must be a number";
            return false;
        }
        const double value = json.get<double>();
        if constexpr (sizeof(V) < sizeof(double)) {
            if (value < std::numeric_limits<V>::lowest() || value > std::numeric_limits<V>::max()) {
                error.problem = "is out of range";
                return false;
            }
        }
        out = static_cast<V>(value);
        return true;
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!json.is_string()) {
            error.problem = "must be a text";
            return false;
        }
        out = json.get<std::string>();
        return true;
    } else if constexpr (kIsVector<V>) {
        if (!json.is_array()) {
            error.problem = "must be an array";
            return false;
        }
        V items;
        items.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            typename V::value_type item{};
            if (!json[i].is_null() && !ReadValue(json[i], item, error)) {
                PrefixPath(error, "[" + std::to_string(i) + "]");
                return false;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    } else if constexpr (Record<V>) {
        return ReadRecord(json, out, error);
    } else {
        static_assert(kUnsupported<V>, "this field type cannot be read from JSON");
    }
}

inline void LogReadFailure(std::string_view record_name, const ReadError& error) {
    std::string line = "Cannot read " + std::string(record_name) + " from JSON: ";
    if (!error.path.empty()) line += error.path + " ";
    Log::Error(line + error.problem);
}

}  // namespace record_detail

template <class T>
concept JsonRecord = record_detail::Record<T>;

// The record as a JSON value (for embedding in a larger document).
template <JsonRecord T>
nlohmann::ordered_json ToJsonValue(const T& record) {
    return record_detail::WriteRecord(record);
}

// The record as JSON text without white space.
template <JsonRecord T>
std::string ToJson(const T& record) {
    return ToJsonValue(record).dump(-1, ' ', false,
                                    nlohmann::ordered_json::error_handler_t::replace);
}

// Reads a record from a JSON value; nullopt with one error line when it does not fit.
template <JsonRecord T>
std::optional<T> FromJsonValue(const nlohmann::ordered_json& json) {
    T record{};
    record_detail::ReadError error;
    if (!record_detail::ReadRecord(json, record, error)) {
        record_detail::LogReadFailure(record_detail::Access::Name<T>(), error);
        return std::nullopt;
    }
    return record;
}

// Reads a record from JSON text; nullopt with one error line when the text is not JSON or the
// record does not fit.
template <JsonRecord T>
std::optional<T> FromJson(std::string_view text) {
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::exception& e) {
        record_detail::LogReadFailure(record_detail::Access::Name<T>(), {{}, e.what()});
        return std::nullopt;
    }
    return FromJsonValue<T>(json);
}

}  // namespace engine
