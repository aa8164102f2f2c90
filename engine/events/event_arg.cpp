/*
 * Converts event arguments between kinds and renders them as text for logs. KindOf casts the
 * variant's index, so ArgKind and EventArg's alternatives must keep the same order. Object and
 * transform arguments carry the same handle type, so one pair of helpers resolves both and tells a
 * destroyed object from one never given.
 */
#include "engine/events/event_arg.h"

#include <cmath>
#include <limits>

namespace engine {

std::string_view ToString(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "none";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
        case ArgKind::Transform: return "transform";
    }
    return "unknown";
}

Object* ArgObject(const EventArg& arg) {
    if (const auto* o = std::get_if<ObjectArg>(&arg)) return o->object.get();
    if (const auto* t = std::get_if<TransformArg>(&arg)) return t->object.get();
    return nullptr;
}

bool IsDeadObjectArg(const EventArg& arg) {
    const Ref<Object>* ref = nullptr;
    if (const auto* o = std::get_if<ObjectArg>(&arg)) ref = &o->object;
    if (const auto* t = std::get_if<TransformArg>(&arg)) ref = &t->object;
    // A handle that was given an object keeps its non-zero slot after the object dies, while an
    // unset one has slot 0. An argument left empty is therefore not dead.
    return ref && ref->slot() != 0 && !ref->get();
}

std::optional<EventArg> CoerceArg(const EventArg& value, ArgKind wanted) {
    const ArgKind have = KindOf(value);
    if (have == wanted) return value;
    // Only the wrapper changes here; the handle is carried over unresolved, so a destroyed object
    // still counts as dead after the conversion.
    if (have == ArgKind::Object && wanted == ArgKind::Transform)
        return EventArg(TransformArg{std::get<ObjectArg>(value).object});
    if (have == ArgKind::Transform && wanted == ArgKind::Object)
        return EventArg(ObjectArg{std::get<TransformArg>(value).object});
    if (have == ArgKind::Int && wanted == ArgKind::Float)
        return EventArg(static_cast<float>(std::get<int>(value)));
    if (have == ArgKind::Float && wanted == ArgKind::Int) {
        const float f = std::get<float>(value);
        if (std::isfinite(f) && std::trunc(f) == f &&
            f >= static_cast<float>(std::numeric_limits<int>::min()) &&
            f <= static_cast<float>(std::numeric_limits<int>::max()))
            return EventArg(static_cast<int>(f));
    }
    return std::nullopt;
}

std::string Describe(const EventArg& value) {
    switch (KindOf(value)) {
        case ArgKind::None: return "none";
        case ArgKind::Bool: return std::get<bool>(value) ? "true" : "false";
        case ArgKind::Int: return std::to_string(std::get<int>(value));
        case ArgKind::Float: {
            std::string text = std::to_string(std::get<float>(value));
            // to_string writes six decimals. Trailing zeros go, but one digit stays after the
            // point: "0.500000" becomes "0.5" and "3.000000" becomes "3.0".
            while (text.size() > 1 && text.back() == '0' && text[text.size() - 2] != '.')
                text.pop_back();
            return text;
        }
        case ArgKind::String: return "\"" + std::get<std::string>(value) + "\"";
        case ArgKind::Object:
        case ArgKind::Transform: {
            const std::string kind(ToString(KindOf(value)));
            Object* o = ArgObject(value);
            if (o) return kind + " '" + o->name() + "'";
            return IsDeadObjectArg(value) ? kind + " (destroyed)" : kind + " none";
        }
    }
    return "?";
}

}  // namespace engine
