#pragma once
// RW_FOR_EACH(macro, context, items...) expands `macro(context, item)` once per item, in order.
// Used by the one-line declaration tables (RW_BINDABLE, RW_FIELDS, RW_ENUM_NAMES). Up to 256
// items; an empty list expands to nothing.

#define RW_PP_PARENS ()
#define RW_PP_EXPAND(...) RW_PP_EXPAND4(RW_PP_EXPAND4(RW_PP_EXPAND4(RW_PP_EXPAND4(__VA_ARGS__))))
#define RW_PP_EXPAND4(...) RW_PP_EXPAND3(RW_PP_EXPAND3(RW_PP_EXPAND3(RW_PP_EXPAND3(__VA_ARGS__))))
#define RW_PP_EXPAND3(...) RW_PP_EXPAND2(RW_PP_EXPAND2(RW_PP_EXPAND2(RW_PP_EXPAND2(__VA_ARGS__))))
#define RW_PP_EXPAND2(...) RW_PP_EXPAND1(RW_PP_EXPAND1(RW_PP_EXPAND1(RW_PP_EXPAND1(__VA_ARGS__))))
#define RW_PP_EXPAND1(...) __VA_ARGS__

#define RW_FOR_EACH(macro, context, ...) \
    __VA_OPT__(RW_PP_EXPAND(RW_PP_FOR_EACH_STEP(macro, context, __VA_ARGS__)))
#define RW_PP_FOR_EACH_STEP(macro, context, item, ...) \
    macro(context, item) __VA_OPT__(RW_PP_FOR_EACH_AGAIN RW_PP_PARENS(macro, context, __VA_ARGS__))
#define RW_PP_FOR_EACH_AGAIN() RW_PP_FOR_EACH_STEP
