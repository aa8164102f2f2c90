/*
 * Converts field values of the built-in kinds between JSON and C++. The compiler picks a
 * FieldCodec specialisation from the member's type; ReadValue, WriteValue and RemapValue of
 * field_core.h call into it, and the vector codec calls back into them for its elements, so kinds
 * nest freely. A fault goes to the FieldReader or FieldWriter passed along, which knows the field
 * path, and reading then carries on with the next value. References are stored as local ids, asset
 * names or template names, and their Remap swaps targets through a RefRemapper.
 */
#pragma once
// The built-in field kinds of fields.h (scalars, enums, glm, colours, vectors, references,
// designer events). Include engine/data/fields.h, not this file.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/data/field_core.h"
#include "engine/data/transform_ref.h"

namespace engine {

// ---- scalars -------------------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
    static void Read(const DataJson& j, bool& v, FieldReader& r) {
        // Numbers and texts are refused, so 0, 1 and "true" are faults and v keeps its value.
        if (!j.is_boolean()) return r.Error("must be true or false");
        v = j.get<bool>();
    }
    static DataJsonOut Write(bool& v, FieldWriter&) { return v; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static void Read(const DataJson& j, T& v, FieldReader& r) {
        constexpr auto lo = std::numeric_limits<T>::min();
        constexpr auto hi = std::numeric_limits<T>::max();
        // The parser stores a plain non-negative literal as unsigned, a negative one as signed,
        // and one with a point or exponent as a double, hence three branches. Each checks the
        // range before casting. For a uint8_t field 200 and 200.0 both read as 200, 300 is out of
        // range, and 2.5 is not a whole number.
        if (j.is_number_unsigned()) {
            const uint64_t u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(hi)) return r.Error("is out of range");
            v = static_cast<T>(u);
        } else if (j.is_number_integer()) {
            const int64_t i = j.get<int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                // The sign is tested before the cast because -1 would wrap to
                // 18446744073709551615, which a uint64_t field would accept.
                if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(hi))
                    return r.Error("is out of range");
            } else {
                if (i < static_cast<int64_t>(lo) || i > static_cast<int64_t>(hi))
                    return r.Error("is out of range");
            }
            v = static_cast<T>(i);
        } else if (j.is_number_float()) {
            const double d = j.get<double>();
            // Infinity equals its own truncation, so the whole-number test alone would let it
            // through to the integer cast.
            if (!std::isfinite(d) || std::trunc(d) != d) return r.Error("must be a whole number");
            // Whole numbers written as floats are exact only up to 2^53.
            if (std::abs(d) > 9007199254740992.0) return r.Error("is out of range");
            // The 2^53 bound above also keeps this cast defined, since a double outside the
            // int64_t range has no valid conversion.
            const auto i = static_cast<int64_t>(d);
            if constexpr (std::is_unsigned_v<T>) {
                if (i < 0 || static_cast<uint64_t>(i) > static_cast<uint64_t>(hi))
                    return r.Error("is out of range");
            } else {
                if (i < static_cast<int64_t>(lo) || i > static_cast<int64_t>(hi))
                    return r.Error("is out of range");
            }
            v = static_cast<T>(i);
        } else {
            r.Error("must be a whole number");
        }
    }
    static DataJsonOut Write(T& v, FieldWriter&) { return v; }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static void Read(const DataJson& j, T& v, FieldReader& r) {
        // Integers are accepted too, so 3 and 3.0 read alike.
        if (!j.is_number()) return r.Error("must be a number");
        const double d = j.get<double>();
        // Matters for float fields: 1e39 is a valid double but exceeds the largest float, about
        // 3.4e38, so it is refused before the narrowing cast.
        if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return r.Error("is out of range");
        v = static_cast<T>(d);
    }
    static DataJsonOut Write(T& v, FieldWriter&) {
        // JSON has no NaN or infinity. Null is written instead, and ReadValue skips null for this
        // kind, so reading it back leaves the member at its default.
        if (!std::isfinite(v)) return nullptr;
        return v;
    }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const DataJson& j, std::string& v, FieldReader& r) {
        if (!j.is_string()) return r.Error("must be a string");
        v = j.get<std::string>();
    }
    static DataJsonOut Write(std::string& v, FieldWriter&) { return v; }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    using U = std::underlying_type_t<E>;
    static void Read(const DataJson& j, E& v, FieldReader& r) {
        // Enums that provide RwEnumNames can be read by name; the match is exact, including case.
        // The names passed over are collected on the way so that an unknown text can be answered
        // with the full list. A text given for an enum without names drops to the error below.
        if constexpr (fields_detail::NamedEnum<E>) {
            if (j.is_string()) {
                const std::string text = j.get<std::string>();
                std::string known;
                for (const auto& [name, value] : RwEnumNames(static_cast<E*>(nullptr))) {
                    if (name == text) {
                        v = value;
                        return;
                    }
                    known += (known.empty() ? "" : ", ") + std::string(name);
                }
                return r.Error("unknown value '" + text + "' (one of " + known + ")");
            }
        }
        if (!j.is_number()) return r.Error("must be a whole number or a value name");
        U raw{};
        FieldCodec<U>::Read(j, raw, r);
        v = static_cast<E>(raw);
    }
    static DataJsonOut Write(E& v, FieldWriter&) {
        if constexpr (fields_detail::NamedEnum<E>) {
            // When two names share a value, the one listed first is written.
            for (const auto& [name, value] : RwEnumNames(static_cast<E*>(nullptr)))
                if (value == v) return std::string(name);
        }
        // A value that has no name is still written, as its underlying number.
        return static_cast<U>(v);
    }
};

// ---- glm and colours -----------------------------------------------------------------------

template <glm::length_t L, class T, glm::qualifier Q>
struct FieldCodec<glm::vec<L, T, Q>> {
    using V = glm::vec<L, T, Q>;
    static void Read(const DataJson& j, V& v, FieldReader& r) {
        // Four floats may be a colour, so this one vector type also accepts a hex text. Other
        // lengths and element types take arrays alone.
        if constexpr (L == 4 && std::is_same_v<T, float>) {
            if (j.is_string()) {
                float c[4];
                if (!fields_detail::ParseHexColor(j.get_ref<const std::string&>(), c))
                    return r.Error("must be a colour text like \"#RRGGBB\" or \"#RRGGBBAA\"");
                v = V(c[0], c[1], c[2], c[3]);
                return;
            }
        }
        if (!j.is_array() || j.size() != static_cast<size_t>(L))
            return r.Error("must be an array of " + std::to_string(L) + " numbers");
        // Components are read into a copy that is committed only if the error count did not rise,
        // so a vector is never left half read: [1, "x", 3] reports component [1] and leaves v as
        // it was.
        V out = v;
        const int before = r.errorCount();
        for (glm::length_t i = 0; i < L; ++i) {
            FieldReader::Scope scope(r, static_cast<size_t>(i));
            // This calls the element codec directly rather than ReadValue, so a null component is
            // a fault instead of being skipped.
            FieldCodec<T>::Read(j[static_cast<size_t>(i)], out[i], r);
        }
        if (r.errorCount() == before) v = out;
    }
    static DataJsonOut Write(V& v, FieldWriter& w) {
        DataJsonOut out = DataJsonOut::array();
        for (glm::length_t i = 0; i < L; ++i)
            out.push_back(FieldCodec<T>::Write(v[i], w));
        return out;
    }
};

template <class T, glm::qualifier Q>
struct FieldCodec<glm::qua<T, Q>> {
    using V = glm::qua<T, Q>;
    static void Read(const DataJson& j, V& v, FieldReader& r) {
        if (!j.is_array() || j.size() != 4 || !j[0].is_number() || !j[1].is_number() ||
            !j[2].is_number() || !j[3].is_number())
            return r.Error("must be an array of 4 numbers [x, y, z, w]");
        T c[4];
        for (size_t i = 0; i < 4; ++i) {
            const double d = j[i].get<double>();
            // Written as a negated comparison so that NaN fails as well. The bound keeps the
            // squares inside the length calculation finite: four components of 1e6 sum to 4e12,
            // well within a float.
            if (!(std::abs(d) <= 1e6)) return r.Error("is not a rotation");
            c[i] = static_cast<T>(d);
        }
        // The file order is x, y, z, w while this constructor takes w first; [0, 0, 0, 1]
        // therefore becomes the identity rotation. Write below emits the same file order.
        V q(c[3], c[0], c[1], c[2]);  // (w, x, y, z)
        const T length = glm::length(q);
        // [0, 0, 0, 0] has no direction and dividing by its length would give NaN.
        if (!std::isfinite(length) || length <= T(0)) return r.Error("is not a rotation");
        // Rotations are stored at unit length: [0, 0, 0, 2] has length 2 and becomes [0, 0, 0, 1].
        // A length within 1e-5 of 1 is left untouched, so a rotation that is already normalised
        // does not drift through repeated saving and loading.
        v = std::abs(length - T(1)) > T(1e-5) ? q / length : q;
    }
    static DataJsonOut Write(V& v, FieldWriter&) {
        return DataJsonOut::array({v.x, v.y, v.z, v.w});
    }
};

// Matches any class with float members r, g, b and a, without naming a colour type. Types with a
// static length() are excluded because glm vectors expose the same member names and have their own
// codec; field records are excluded because their codec in field_core.h would be an equally good
// match and make the choice ambiguous.
template <class T>
concept ColorLike = !FieldRecord<T> && std::is_class_v<T> && !requires {
    T::length();
}
&&requires(T c) {
    requires std::is_same_v<decltype(c.r), float>;
    requires std::is_same_v<decltype(c.g), float>;
    requires std::is_same_v<decltype(c.b), float>;
    requires std::is_same_v<decltype(c.a), float>;
};

template <ColorLike T>
struct FieldCodec<T> {
    static void Read(const DataJson& j, T& v, FieldReader& r) {
        float c[4];
        // Returning here keeps all four channels unchanged when the value is faulty.
        if (!fields_detail::ReadColorComponents(j, c, r)) return;
        v.r = c[0];
        v.g = c[1];
        v.b = c[2];
        v.a = c[3];
    }
    static DataJsonOut Write(T& v, FieldWriter&) {
        return DataJsonOut::array({v.r, v.g, v.b, v.a});
    }
};

// ---- containers ----------------------------------------------------------------------------

template <class E, class A>
struct FieldCodec<std::vector<E, A>> {
    static void Read(const DataJson& j, std::vector<E, A>& v, FieldReader& r) {
        if (!j.is_array()) return r.Error("must be an array");
        // The file's list replaces the default list instead of adding to it. A value that is not
        // an array has already returned, so the default survives that fault.
        v.clear();
        v.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldReader::Scope scope(r, i);
            // Every entry yields an element, even a null or faulty one, so positions match the
            // file: [1, null, 3] in a vector of int gives 1, 0, 3.
            E element{};
            ReadValue(j[i], element, r);
            v.push_back(std::move(element));
        }
    }
    static DataJsonOut Write(std::vector<E, A>& v, FieldWriter& w) {
        DataJsonOut out = DataJsonOut::array();
        for (size_t i = 0; i < v.size(); ++i) {
            w.PushIndex(i);
            // std::vector<bool> packs its bits and v[i] gives a proxy, which cannot bind to the
            // bool& that WriteValue needs, so the bit goes through a local.
            if constexpr (std::is_same_v<E, bool>) {
                bool b = v[i];
                out.push_back(WriteValue(b, w));
            } else {
                out.push_back(WriteValue(v[i], w));
            }
            w.Pop();
        }
        return out;
    }
    static void Remap(std::vector<E, A>& v, const RefRemapper& m) {
        // Bools hold no references, and the packed elements could not bind to auto& anyway.
        if constexpr (!std::is_same_v<E, bool>)
            for (auto& element : v)
                RemapValue(element, m);
    }
};

// ---- references ----------------------------------------------------------------------------

template <class T>
struct FieldCodec<Ref<T>> {
    // Null means "no target" here. Declaring this makes ReadValue pass null on, so a file can
    // clear a reference that has a default.
    static constexpr bool kAcceptsNull = true;
    // These two flags decide which forms a reference accepts. Asset types take asset names,
    // objects and components take ids and templates, and Ref<EngineObject> takes both, since
    // either could be its target.
    static constexpr bool kAssetKind =
        std::is_base_of_v<Asset, T> || std::is_same_v<T, EngineObject>;
    static constexpr bool kSceneKind = !std::is_base_of_v<Asset, T>;

    static void Read(const DataJson& j, Ref<T>& ref, FieldReader& r) {
        if (j.is_null()) {
            ref = nullptr;
            return;
        }
        const DataJson* id = nullptr;
        const DataJson* asset = nullptr;
        const DataJson* templ = nullptr;
        // Sorts the accepted spellings into one of three slots. A bare text means an asset
        // wherever assets are allowed, so a Ref<EngineObject> needs the {"template": name} form to
        // name a template. An object with a second key fills no slot and ends in the error below.
        if (j.is_number_integer()) {
            id = &j;
        } else if (j.is_string()) {
            (kAssetKind ? asset : templ) = &j;
        } else if (j.is_object() && j.size() == 1) {
            if (j.contains("id")) id = &j["id"];
            if (j.contains("asset")) asset = &j["asset"];
            if (j.contains("template")) templ = &j["template"];
        }
        if (id && id->is_number_integer() && kSceneKind) {
            ReadLocal(id->get<int64_t>(), ref, r);
        } else if (asset && asset->is_string() && kAssetKind) {
            Asset* a = r.ResolveAsset(asset->get_ref<const std::string&>(),
                                      fields_detail::AssetTypeOf<T>());
            // ResolveAsset has already reported the failure, so a second line is avoided and the
            // reference keeps its previous target.
            if (!a) return;
            T* t = dynamic_cast<T*>(a);
            if (!t)
                return r.Error("asset '" + a->name() + "' is a " + std::string(a->AssetType()) +
                               ", not a " + std::string(fields_detail::TypeLabel<T>()));
            ref = t;
        } else if (templ && templ->is_string() && kSceneKind) {
            Object* root = r.ResolveTemplate(templ->get_ref<const std::string&>());
            if (!root) return;
            // Searches the template's root alone: a component on one of its children is not found.
            T* t = fields_detail::TargetAs<T>(root);
            if (!t)
                return r.Error("template '" + root->name() + "' has no " +
                               std::string(fields_detail::TypeLabel<T>()) + " on its root");
            ref = t;
        } else {
            r.Error(std::string("must be null, ") +
                    (kSceneKind ? "an id, {\"id\": n}, a template name or {\"template\": name}"
                                : "an asset name or {\"asset\": name}") +
                    (std::is_same_v<T, EngineObject> ? " or {\"asset\": name}" : ""));
        }
    }

    static void ReadLocal(int64_t id, Ref<T>& ref, FieldReader& r) {
        const LocalIds* ids = r.localIds();
        // A reader has ids only when its creator supplied them; readers made for asset files by
        // ReadAssetFields have none.
        if (!ids) return r.Error("ids refer to objects of scene and template files only");
        auto it = ids->find(id);
        if (it == ids->end())
            return r.Error("no object or component with id " + std::to_string(id));
        if (!it->second) return;  // its element was not built; already reported
        T* t = fields_detail::TargetAs<T>(it->second);
        if (!t)
            return r.Error("id " + std::to_string(id) + " is not a " +
                           std::string(fields_detail::TypeLabel<T>()));
        ref = t;
    }

    static DataJsonOut Write(Ref<T>& ref, FieldWriter& w) {
        T* t = ref.get();
        if (!t) return nullptr;
        EngineObject* o = t;
        // The order of attempts matters. A target in the same file is written by its id, then
        // assets by name, then template roots by name; whatever remains cannot be found again by a
        // reader and is an error.
        if (w.localId)
            if (auto id = w.localId(*o)) return *id;
        if (auto* a = dynamic_cast<Asset*>(o)) return a->name();
        Object* owner = dynamic_cast<Object*>(o);
        if (auto* c = dynamic_cast<Component*>(o)) owner = &c->gameObject();
        // ResolveTemplate returns a template's root, so a target deeper in the template has no
        // name to be written under. A component on the root is written as its object's template,
        // and Read finds the component again by type.
        if (owner && owner->isTemplate() && !owner->transform().parent())
            return DataJsonOut{{"template", owner->name()}};
        w.Error("refers to '" + o->name() + "', which is outside the data being written");
        return nullptr;
    }

    static void Remap(Ref<T>& ref, const RefRemapper& m) { ref = m.Map(ref); }
};

template <>
struct FieldCodec<TransformRef> {
    static constexpr bool kAcceptsNull = true;
    // Shares every accepted form and error text with Ref<Object>, so an id of a component resolves
    // to the object that carries it.
    static void Read(const DataJson& j, TransformRef& v, FieldReader& r) {
        FieldCodec<Ref<Object>>::Read(j, v.object, r);
    }
    static DataJsonOut Write(TransformRef& v, FieldWriter& w) {
        return FieldCodec<Ref<Object>>::Write(v.object, w);
    }
    static void Remap(TransformRef& v, const RefRemapper& m) { v.object = m.Map(v.object); }
};

template <class... Args>
struct FieldCodec<DesignerEvent<Args...>> {
    static constexpr bool kAcceptsNull = true;
    // The listener code works on the event's base class and is therefore not repeated for each
    // argument list.
    static void Read(const DataJson& j, DesignerEvent<Args...>& v, FieldReader& r) {
        fields_detail::ReadListeners(j, v, r);
    }
    static DataJsonOut Write(DesignerEvent<Args...>& v, FieldWriter& w) {
        return fields_detail::WriteListeners(v, w);
    }
    static void Remap(DesignerEvent<Args...>& v, const RefRemapper& m) { v.RemapTargets(m); }
};
}  // namespace engine
