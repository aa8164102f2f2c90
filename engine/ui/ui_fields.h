#pragma once
// Designer-field tables for UI components whose fields are private members: the same table
// RW_FIELDS declares (engine/data/fields.h), with JSON keys that are not the member names.
//
//     RW_UI_FIELDS(Image, Graphic, RW_UI_FIELD(Image, "fillAmount", fill_amount_))
//
// `Base` is the type whose table is read first, or void.
#include <tuple>

#include "engine/data/fields.h"

#define RW_UI_FIELD(Type, key, member) \
    ::engine::FieldDesc {              \
        key, &Type::member             \
    }

#define RW_UI_FIELDS(Type, Base, ...)                                   \
public:                                                                 \
    using RwFieldsOwner = Type;                                         \
    using RwFieldsBase = Base;                                          \
    static constexpr auto RwFields() {                                  \
        return std::tuple{__VA_ARGS__};                                 \
    }                                                                   \
    friend struct ::engine::FieldAccess;                                \
    void RemapRefs(const ::engine::RefRemapper& rw_remapper) override { \
        ::engine::RemapFields(*this, rw_remapper);                      \
    }
