/*
 * Turns a type's field table into a JSON reader, writer and reference remapper at compile time.
 * ReadFields walks the keys of the JSON and looks each one up in the table, while WriteFields and
 * RemapFields walk the table itself; both ways end in ReadValue, WriteValue or RemapValue, which
 * pick the FieldCodec of the member's type. The codec for records at the end calls back into the
 * same functions, so nested records recurse. Faults do not stop a read: they are counted in the
 * shared FieldReader, and that count decides whether a checked value is stored.
 */
#pragma once
// The machinery behind fields.h: field descriptors, the codec hook, value dispatch and the
// record (field table) reader and writer. Include engine/data/fields.h, not this file.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/field_table.h"
#include "engine/base/object.h"
#include "engine/base/world.h"
#include "engine/data/field_context.h"
#include "engine/events/designer_event.h"

namespace engine {

// Reads, writes and remaps one kind of field value. Specialisations provide
//   static void Read(const DataJson&, T&, FieldReader&);   report faults with r.Error
//   static DataJsonOut Write(T&, FieldWriter&);
// and optionally
//   static void Remap(T&, const RefRemapper&);              for kinds that hold references
//   static constexpr bool kAcceptsNull = true;              when null means something
template <class T>
struct FieldCodec;

// The default for skip_key may stand only on this declaration; repeating it on the definition
// below would not compile.
template <class T>
void ReadFields(const DataJson& fields, T& record, FieldReader& r, std::string_view skip_key = {});
template <class T>
DataJsonOut WriteFields(T& record, FieldWriter& w);
template <class T>
void RemapFields(T& record, const RefRemapper& remapper);
// Field names in table order (base tables first).
template <class T>
std::vector<std::string_view> FieldNames();

template <class V>
void ReadValue(const DataJson& j, V& value, FieldReader& r) {
    // Only the presence of kAcceptsNull is tested, not its value, so a codec opts out by leaving
    // it undeclared.
    if constexpr (requires { FieldCodec<V>::kAcceptsNull; }) {
        FieldCodec<V>::Read(j, value, r);
    } else {
        // Null means "not set" here: the value stays as it was, no error is counted, and the codec
        // never has to handle it.
        if (j.is_null()) return;
        FieldCodec<V>::Read(j, value, r);
    }
}
template <class V>
DataJsonOut WriteValue(V& value, FieldWriter& w) {
    return FieldCodec<V>::Write(value, w);
}
template <class V>
void RemapValue(V& value, const RefRemapper& remapper) {
    // A codec without Remap is skipped at compile time with no diagnostic, so a new kind that
    // holds references must declare it or its references stay unchanged.
    if constexpr (requires { FieldCodec<V>::Remap(value, remapper); })
        FieldCodec<V>::Remap(value, remapper);
}

namespace fields_detail {

// Parses "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool ParseHexColor(std::string_view text, float out[4]);
// [r, g, b] or [r, g, b, a] (alpha 1 when missing), or a hex text.
bool ReadColorComponents(const DataJson& j, float out[4], FieldReader& r);
// These two work on the event's base class, so they need no template and live in fields.cpp.
void ReadListeners(const DataJson& j, DesignerEventBase& event, FieldReader& r);
DataJsonOut WriteListeners(const DesignerEventBase& event, FieldWriter& w);

template <class T>
constexpr std::string_view TypeLabel() {
    if constexpr (requires { T::kAssetType; }) {
        return T::kAssetType;
    } else if constexpr (std::is_same_v<T, Object>) {
        return "Object";
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return T::kTypeName;
    } else {
        return "the expected type";
    }
}

// An empty result marks a T that declares no kAssetType.
template <class T>
constexpr std::string_view AssetTypeOf() {
    if constexpr (requires { T::kAssetType; }) {
        return T::kAssetType;
    } else {
        return {};
    }
}

// `target` seen as a T: itself, its object's first T component, or a component's object.
template <class T>
T* TargetAs(EngineObject* target) {
    if (!target) return nullptr;
    // A direct match wins over the conversions below. For T = Object and a component target, this
    // cast fails, the component branch is compiled out, and the last branch returns the
    // component's object.
    if (auto* t = dynamic_cast<T*>(target)) return t;
    if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* o = dynamic_cast<Object*>(target)) return o->GetComponent<T>();
    }
    if constexpr (std::is_same_v<T, Object>) {
        if (auto* c = dynamic_cast<Component*>(target)) return &c->gameObject();
    }
    return nullptr;
}

template <class R, class C, class M>
void ReadField(const FieldDesc<C, M>& field, R& record, const DataJson& value, FieldReader& r) {
    M& member = record.*(field.member);
    // Checked fields are read into a copy, so a refused value never reaches the member. Types that
    // cannot be copy-assigned are read in place and take no check.
    if constexpr (std::is_copy_assignable_v<M>) {
        if (field.check) {
            // The copy starts from the current value, so whatever the codec leaves untouched, such
            // as on null, is kept when the copy is moved back.
            M read = member;
            const int before = r.errorCount();
            ReadValue(value, read, r);
            // Codecs report through the reader and return nothing, so a changed error count is the
            // only sign of failure. Returning here also keeps the check from adding a second error
            // line for the same value.
            if (r.errorCount() != before) return;
            if (const char* refused = field.check(read)) return r.Error(refused);
            member = std::move(read);
            return;
        }
    }
    ReadValue(value, member, r);
}

// True means the key was found, even when its value was faulty; ReadFields reports "no such field"
// on false alone. Owner is the type that declared the table, which may be a base of T.
template <class T>
bool ReadNamedField(T& record, std::string_view key, const DataJson& value, FieldReader& r) {
    using Owner = typename T::RwFieldsOwner;
    using Base = typename Owner::RwFieldsBase;
    if constexpr (!std::is_void_v<Base>) {
        // The base table is asked first, so a key listed in both tables goes to the base's field.
        if (ReadNamedField<Base>(static_cast<Base&>(record), key, value, r)) return true;
    }
    bool found = false;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    // The return leaves only this lambda, and the fold still visits the remaining
                    // fields; `found` turns those visits into no-ops.
                    if (found || field.name != key) return;
                    found = true;
                    FieldReader::Scope scope(r, field.name);
                    ReadField(field, record, value, r);
                }(),
                ...);
        },
        Owner::RwFields());
    return found;
}

template <class T>
void WriteAll(T& record, DataJsonOut& out, FieldWriter& w) {
    using Owner = typename T::RwFieldsOwner;
    using Base = typename Owner::RwFieldsBase;
    // Base fields go into the same flat object as the derived ones, not into a nested one, which
    // is the shape ReadNamedField expects.
    if constexpr (!std::is_void_v<Base>) WriteAll<Base>(static_cast<Base&>(record), out, w);
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    // Push and Pop must stay paired around the value, because nested records and
                    // lists push their own steps on the same writer.
                    w.Push(field.name);
                    out[std::string(field.name)] = WriteValue(record.*(field.member), w);
                    w.Pop();
                }(),
                ...);
        },
        Owner::RwFields());
}

template <class T>
void RemapAll(T& record, const RefRemapper& remapper) {
    using Owner = typename T::RwFieldsOwner;
    using Base = typename Owner::RwFieldsBase;
    if constexpr (!std::is_void_v<Base>) RemapAll<Base>(static_cast<Base&>(record), remapper);
    std::apply([&](const auto&... field) { (RemapValue(record.*(field.member), remapper), ...); },
               Owner::RwFields());
}

template <class T>
void CollectNames(std::vector<std::string_view>& out) {
    using Owner = typename T::RwFieldsOwner;
    using Base = typename Owner::RwFieldsBase;
    if constexpr (!std::is_void_v<Base>) CollectNames<Base>(out);
    std::apply([&](const auto&... field) { (out.push_back(field.name), ...); }, Owner::RwFields());
}

}  // namespace fields_detail

// ---- records -------------------------------------------------------------------------------

template <class T>
void ReadFields(const DataJson& fields, T& record, FieldReader& r, std::string_view skip_key) {
    // A value that is not an object returns before the restore hook, so the hook does not run for
    // it.
    if (!fields.is_object()) {
        r.Error("must be an object of fields");
        return;
    }
    // The loop runs over the keys given, not over the table, so members absent from the data keep
    // their values and are not reported.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!skip_key.empty() && it.key() == skip_key) continue;
        if (!fields_detail::ReadNamedField(record, it.key(), it.value(), r)) {
            FieldReader::Scope scope(r, it.key());
            r.Error("no such field");
        }
    }
    // Runs even when some fields were refused, so a hook must cope with a record that is partly at
    // its earlier values.
    FieldAccess::AfterRestore(record);
}

template <class T>
DataJsonOut WriteFields(T& record, FieldWriter& w) {
    // The hook may change the record, so it has to run before any field is written; this is also
    // why the record is taken by non-const reference.
    FieldAccess::BeforeStore(record);
    DataJsonOut out = DataJsonOut::object();
    fields_detail::WriteAll(record, out, w);
    return out;
}

template <class T>
void RemapFields(T& record, const RefRemapper& remapper) {
    fields_detail::RemapAll(record, remapper);
}

template <class T>
std::vector<std::string_view> FieldNames() {
    std::vector<std::string_view> out;
    fields_detail::CollectNames<T>(out);
    return out;
}

// Makes a record usable as a field of another record or as a list element. It does not declare
// kAcceptsNull, so a null nested record is left alone and its restore hook is not called.
template <FieldRecord T>
struct FieldCodec<T> {
    static void Read(const DataJson& j, T& v, FieldReader& r) { ReadFields(j, v, r); }
    static DataJsonOut Write(T& v, FieldWriter& w) { return WriteFields(v, w); }
    static void Remap(T& v, const RefRemapper& m) { RemapFields(v, m); }
};

}  // namespace engine
