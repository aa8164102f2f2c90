#pragma once
// Designer-field tables for UI components whose fields are private members: the keyed table of
// engine/data/fields.h, with a RemapRefs that overrides the component hook.
//
//     RW_UI_FIELDS(Image, Graphic, RW_UI_FIELD(Image, "fillAmount", fill_amount_))
//
// `Base` is the type whose table is read first, or void.
#include "engine/data/fields.h"

#define RW_UI_FIELD(Type, key, member) RW_FIELD_KEY(Type, key, member)

#define RW_UI_FIELDS(Type, Base, ...)                                   \
    RW_KEYED_FIELD_TABLE(Type, Base, __VA_ARGS__)                       \
    void RemapRefs(const ::engine::RefRemapper& rw_remapper) override { \
        ::engine::RemapFields(*this, rw_remapper);                      \
    }
