#pragma once
// Field tables: the one way a record, component or settings asset lists its fields, inside its
// declaration. Two readers use the same table:
//   - designer data (engine/data/fields.h): every field on its own, faults are one error line
//     each and the other fields still load; references, events, colours and the like;
//   - stored files (engine/save/json_record.h): strict, the whole record reads or nothing does.
//
//     struct StorageItem {
//         ResourceType Type = ResourceType::None;
//         int32_t Count = 0;
//         RW_FIELD_TABLE(StorageItem, Type, Count)
//     };
//
// RW_FIELD_TABLE(Type, members...) goes inside the declaration after the members it lists (any
// access section; it leaves the access public). Keys are the member names as written. Records
// that hold references use RW_FIELDS (engine/data/fields.h), which adds RemapRefs.
//
// Keys other than the member names, and values that read well but are not allowed, use the keyed
// form; Base is the type whose table comes first, or void:
//     RW_KEYED_FIELD_TABLE(Type, Base, RW_FIELD_KEY(Type, "key", member),
//                          RW_FIELD_CHECKED(Type, "radius", radius_, fieldcheck::NonNegative))
// A check is `const char* (const M&)`: the refusal message, or nullptr to accept.
//
// Hooks: a record may declare `void OnAfterRestore()`, called after its fields are read, and
// `void OnBeforeStore()`, called just before its fields are written; they may be private.
//
// RW_ENUM_NAMES(Enum, values...) lists an enumeration's member names, at namespace scope in the
// enum's namespace (for an enum nested in a class, in the class's namespace). Designer data then
// takes and writes names; EnumName(value) gives a member's name, or an empty view.
#include <array>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/base/preprocessor.h"

namespace engine {

template <class C, class M>
struct FieldDesc {
    std::string_view name;
    M C::*member;
    // Optional rule for a value that reads well but is not allowed (a negative radius): the
    // message of the refusal, or none to accept.
    const char* (*check)(const M&) = nullptr;
};
template <class C, class M>
FieldDesc(const char*, M C::*) -> FieldDesc<C, M>;
template <class C, class M>
FieldDesc(const char*, M C::*, const char* (*)(const M&)) -> FieldDesc<C, M>;

// The only code that calls a record's hooks (which may be private; the tables befriend it).
struct FieldAccess {
    template <class T>
    static constexpr bool kHasAfterRestore = requires(T& record) {
        record.OnAfterRestore();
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
    static void AfterRestore(T& record) {
        if constexpr (kHasAfterRestore<T>) record.OnAfterRestore();
    }
    template <class T>
    static void BeforeStore(T& record) {
        if constexpr (kHasBeforeStore<T>) record.OnBeforeStore();
    }
};

template <class T>
concept FieldRecord = requires {
    T::RwFields();
    typename T::RwFieldsOwner;
};

// The type's name as its table gives it ("StorageItem"), for messages.
template <FieldRecord T>
constexpr std::string_view FieldRecordName() {
    return T::RwFieldsOwner::RwFieldsName();
}

namespace fields_detail {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    RwEnumNames(static_cast<E*>(nullptr));
};

}  // namespace fields_detail

// The member name RW_ENUM_NAMES gives `value`, or an empty view for a value it does not list.
template <fields_detail::NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [name, member] : RwEnumNames(static_cast<E*>(nullptr)))
        if (member == value) return name;
    return {};
}

// The same as a C text, or `fallback` for a value it does not list.
template <fields_detail::NamedEnum E>
constexpr const char* EnumNameOr(E value, const char* fallback) {
    const std::string_view name = EnumName(value);
    return name.empty() ? fallback : name.data();  // the names are string literals
}

}  // namespace engine

#define RW_FIELD_DESC_(Type, member) ::engine::FieldDesc{#member, &Type::member},

#define RW_KEYED_FIELD_TABLE(Type, BaseType, ...)      \
public:                                                \
    using RwFieldsOwner = Type;                        \
    using RwFieldsBase = BaseType;                     \
    static constexpr std::string_view RwFieldsName() { \
        return #Type;                                  \
    }                                                  \
    static constexpr auto RwFields() {                 \
        return std::tuple{__VA_ARGS__};                \
    }                                                  \
    friend struct ::engine::FieldAccess;

#define RW_FIELD_TABLE_WITH_(Type, BaseType, ...) \
    RW_KEYED_FIELD_TABLE(Type, BaseType, RW_FOR_EACH(RW_FIELD_DESC_, Type, __VA_ARGS__))

// The field table alone (no RemapRefs).
#define RW_FIELD_TABLE(Type, ...) RW_FIELD_TABLE_WITH_(Type, void, __VA_ARGS__)

#define RW_FIELD_KEY(Type, key, member) \
    ::engine::FieldDesc {               \
        key, &Type::member              \
    }
#define RW_FIELD_CHECKED(Type, key, member, check) \
    ::engine::FieldDesc {                          \
        key, &Type::member, check                  \
    }

#define RW_ENUM_NAME_PAIR_(Enum, value) std::pair<std::string_view, Enum>{#value, Enum::value},

#define RW_ENUM_NAMES(Enum, ...)                                               \
    inline constexpr auto RwEnumNames(Enum*) {                                 \
        return std::array{RW_FOR_EACH(RW_ENUM_NAME_PAIR_, Enum, __VA_ARGS__)}; \
    }
