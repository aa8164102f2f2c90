#pragma once
// JSON for stored records: the strict reader and the writer of field tables
// (engine/base/field_table.h).
//
//     struct StorageItem {
//         ResourceType Type = ResourceType::None;
//         int32_t Count = 0;
//         RW_FIELD_TABLE(StorageItem, Type, Count)
//     };
//
// Writing (ToJson) gives an object with the fields under their keys, in table order (a base
// table first), and no white space: {"Type":1,"Count":5}. Field types: bool, integers, floating
// point, std::string, enumerations (written as their integer value, whether or not they have
// names), std::vector of any of these, and other records. Non-finite floating-point values are
// written as null. Texts that are not valid UTF-8 have the bad bytes replaced by U+FFFD.
//
// Reading (FromJson) is strict about values and liberal about form: white space, member order
// and extra members (ignored) do not matter, and a missing member, or one that is null, keeps
// the value the record's default constructor gives it. Malformed text, a non-object, a value of
// the wrong JSON type, an integer outside the field's range or a value the field's check refuses
// gives nullopt and one error line naming the record and the field path, e.g.
// "Cannot read StorageRecord from JSON: Items[1].Count must be an integer". An enumeration field
// takes any integer in its underlying type's range; checking it is a known value is the caller's.
//
// Hooks: the writer calls OnBeforeStore on a copy of the record just before its fields are
// written (a const member is called on the record itself), so ToJson never changes its argument.
// The reader calls OnAfterRestore once the record's fields have been read. Nested records and
// records in vectors get their hooks too.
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

#include "engine/base/field_table.h"
#include "engine/base/log.h"

namespace engine {
namespace record_detail {

using Json = nlohmann::ordered_json;

template <class>
inline constexpr bool kIsVector = false;
template <class T, class A>
inline constexpr bool kIsVector<std::vector<T, A>> = true;

template <class>
inline constexpr bool kUnsupported = false;

template <class T>
concept Record = FieldRecord<T>;

// ---- Writing ----

template <class V>
Json WriteValue(const V& value);

template <class T>
void WriteTable(const T& record, Json& out) {
    using Owner = typename T::RwFieldsOwner;
    using Base = typename Owner::RwFieldsBase;
    if constexpr (!std::is_void_v<Base>) WriteTable<Base>(static_cast<const Base&>(record), out);
    std::apply(
        [&](const auto&... field) {
            ((out[std::string(field.name)] = WriteValue(record.*(field.member))), ...);
        },
        Owner::RwFields());
}

template <Record T>
Json WriteRecord(const T& record) {
    Json out = Json::object();
    if constexpr (FieldAccess::kHasConstBeforeStore<T>) {
        FieldAccess::BeforeStore(record);
        WriteTable(record, out);
    } else if constexpr (FieldAccess::kHasBeforeStore<T>) {
        T copy = record;
        FieldAccess::BeforeStore(copy);
        WriteTable(copy, out);
    } else {
        WriteTable(record, out);
    }
    return out;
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

template <class R, class C, class M>
bool ReadField(const FieldDesc<C, M>& field, R& record, const Json& json, ReadError& error) {
    const auto found = json.find(field.name);
    if (found == json.end() || found->is_null()) return true;
    M& member = record.*(field.member);
    bool ok;
    if (field.check) {
        M read = member;
        ok = ReadValue(*found, read, error);
        if (ok) {
            if (const char* refused = field.check(read)) {
                error.problem = refused;
                ok = false;
            } else {
                member = std::move(read);
            }
        }
    } else {
        ok = ReadValue(*found, member, error);
    }
    if (!ok) PrefixPath(error, std::string(field.name));
    return ok;
}

template <class T>
bool ReadTable(const Json& json, T& record, ReadError& error) {
    using Owner = typename T::RwFieldsOwner;
    using Base = typename Owner::RwFieldsBase;
    if constexpr (!std::is_void_v<Base>) {
        if (!ReadTable<Base>(json, static_cast<Base&>(record), error)) return false;
    }
    return std::apply(
        [&](const auto&... field) { return (ReadField(field, record, json, error) && ...); },
        Owner::RwFields());
}

template <Record T>
bool ReadRecord(const Json& json, T& record, ReadError& error) {
    if (!json.is_object()) {
        error.problem = "must be an object";
        return false;
    }
    if (!ReadTable(json, record, error)) return false;
    FieldAccess::AfterRestore(record);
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
        record_detail::LogReadFailure(FieldRecordName<T>(), error);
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
        record_detail::LogReadFailure(FieldRecordName<T>(), {{}, e.what()});
        return std::nullopt;
    }
    return FromJsonValue<T>(json);
}

}  // namespace engine
