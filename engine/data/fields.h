#pragma once
// Designer fields: each component, settings asset or plain record type lists the fields designer
// data may set, once, inside its declaration. The table reads and writes those fields by name
// and rewrites references when a template is instantiated; no type has hand-written parsing.
//
//     class QorvLoader : public engine::Component {
//         RW_COMPONENT("Qorv.QorvCore.QorvLoader")
//         float timeDelay = 1.0f;
//         engine::Ref<engine::Object> cameraObject;         // an object of the same file
//         engine::Ref<QorvPacketLoader> packetLoader;       // a settings asset, by name
//         engine::DesignerEvent<std::string> handleProgress;
//         RW_FIELDS(QorvLoader, timeDelay, cameraObject, packetLoader, handleProgress)
//     };
//
// RW_FIELDS(Type, members...) goes inside the declaration after the members it lists (any
// access section; it leaves the access public). JSON keys are the member names as written.
// It also defines `void RemapRefs(const engine::RefRemapper&)`, which for components overrides
// the engine's template hook: after World::Instantiate, every reference (in nested records,
// vectors and designer-event listeners too) that pointed inside the template points to the
// matching object or component of the copy (a reference to the template's root counts as
// inside, even when given by name; assets and other templates stay as they are). A type that needs
// its own RemapRefs uses RW_FIELD_TABLE instead and calls engine::RemapFields(*this, remapper) from
// it. RW_FIELDS_BASE(Type, Base, members...) reads and writes Base's table first (Base's private
// fields included); a derived type without a table of its own uses its base's.
//
// Keys other than the member names (private members such as `radius_`), and values that read
// well but are not allowed, use the keyed form; Base is the type whose table comes first, or void:
//
//     RW_KEYED_FIELDS(SphereCollider, Collider,
//                     RW_FIELD_CHECKED(SphereCollider, "radius", radius_, fieldcheck::NonNegative))
//
// RW_FIELD_KEY(Type, "key", member) names a field; RW_FIELD_CHECKED adds a check function
// (`const char* (const M&)`: the refusal message, or nullptr) run on the value read, so a refused
// value is one error line and the field keeps what it held. RW_KEYED_FIELD_TABLE is the same
// without RemapRefs.
//
// Field kinds and their JSON:
//   bool                        true / false
//   integers                    whole numbers, range-checked (an integral float is accepted)
//   float, double               numbers (written as null when not finite)
//   std::string                 strings
//   enums                       integers; also names when RW_ENUM_NAMES lists them (written as
//                               the name then)
//   glm::vec2/3/4 (any element) arrays [x, y(, z(, w))]; a float vec4 also takes "#RRGGBB(AA)"
//   glm::quat                   [x, y, z, w] (normalised on read)
//   colours (a struct with float members r, g, b, a, e.g. engine::Color)
//                               [r, g, b(, a)] or "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA"
//   std::vector<kind>           arrays; a bad element keeps its default and the rest loads
//   records (types with RW_FIELDS)  objects
//   Ref<T>, TransformRef        null; an id (42 or {"id": 42}) of an object or component in the
//                               same scene or template file; an asset name ("Name" or
//                               {"asset": "Name"}) when T is an asset type (or EngineObject);
//                               a template name ("Name" or {"template": "Name"}) when T is
//                               Object or a component type (a component of the template's root).
//                               An object id given for a component type means that object's
//                               first component of the type; a component id given for Object
//                               means its object.
//   AnimationCurve              {"keys": [{"time", "value", "inTangent", "outTangent"}, ...]}
//                               (engine/math/curve.h)
//   Spline                      {"closed": false, "points": [[x, y, z], ...]}
//                               (engine/math/spline.h)
//   LayerMask                   a list of layer names of the project file, ["Player", "Zone"],
//                               or an integer of bits (engine/physics/layer_mask.h)
//   DesignerEvent<...>          a list of listeners: {"target": <reference>, "operation": "Name"}
//                               plus "arg": <bool|int|float|string|object> (a static value) or
//                               "dynamic": true (the raised value); the data replaces the event's
//                               designer listeners and binds them at once (designer_event.h). An
//                               object argument is a reference of the same file, {"id": n}, or a
//                               template, {"template": "Name"}, for operations that take an
//                               Object* or a Transform*; a bad reference is one error line.
// Other types plug in by specialising engine::FieldCodec<T> (field_codecs.h shows the shape).
//
// Reading: a key that names no field, a value of the wrong kind, an unknown enum name or a bad
// reference is one error line (file, object, field; field_context.h) and leaves that field as it
// was; null leaves a field as it was (references and events: none). The other fields still load.
// Hooks: a record (component, asset or nested record) may declare `void OnAfterRestore()`,
// called after its fields are read, and `void OnBeforeStore()`, called on it just before its
// fields are written; they may be private.
//
// The table itself (RW_FIELD_TABLE, the keyed forms, RW_ENUM_NAMES) is declared in
// engine/base/field_table.h, so that stored records (engine/save/json_record.h) share it; this
// header adds RemapRefs and the designer reader.
//
// Entry points: ReadFields(json, record, reader), WriteFields(record, writer),
// RemapFields(record, remapper), FieldNames<T>() (field_core.h). Listener targets are bound
// when read, so register bindable operations (bindable_ops.h) before loading designer data.
#include <array>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/base/field_table.h"
#include "engine/base/preprocessor.h"
#include "engine/data/field_checks.h"
#include "engine/data/field_codecs.h"
#include "engine/data/field_core.h"
#include "engine/data/field_math_codecs.h"

// ---- declaration macros (the table itself is engine/base/field_table.h) ---------------------

// RemapRefs overrides the component hook in components and is a plain member in records, so it
// cannot say `override`; clang's warning about a class that marks its other overrides is
// silenced for this one member.
// clang-format off
#define RW_REMAP_REFS_BODY_                                    \
    void RemapRefs(const ::engine::RefRemapper& rw_remapper) { \
        ::engine::RemapFields(*this, rw_remapper);             \
    }
#if defined(__clang__)
#define RW_REMAP_REFS_                                                          \
    _Pragma("clang diagnostic push")                                            \
    _Pragma("clang diagnostic ignored \"-Winconsistent-missing-override\"")     \
    RW_REMAP_REFS_BODY_                                                         \
    _Pragma("clang diagnostic pop")
#else
#define RW_REMAP_REFS_ RW_REMAP_REFS_BODY_
#endif
// clang-format on

// The field table and RemapRefs (see the top of this file).
#define RW_FIELDS(Type, ...)                      \
    RW_FIELD_TABLE_WITH_(Type, void, __VA_ARGS__) \
    RW_REMAP_REFS_

// The same, with Base's table read and written first.
#define RW_FIELDS_BASE(Type, Base, ...)           \
    RW_FIELD_TABLE_WITH_(Type, Base, __VA_ARGS__) \
    RW_REMAP_REFS_

#define RW_KEYED_FIELDS(Type, BaseType, ...)                   \
    RW_KEYED_FIELD_TABLE(Type, BaseType, __VA_ARGS__)          \
    void RemapRefs(const ::engine::RefRemapper& rw_remapper) { \
        ::engine::RemapFields(*this, rw_remapper);             \
    }
