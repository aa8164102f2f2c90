#pragma once
// Field kinds for the maths types with JSON forms of their own: animation curves and splines.
// Include engine/data/fields.h, not this file.
#include <string>

#include "engine/data/field_core.h"
#include "engine/math/curve.h"
#include "engine/math/spline.h"

namespace engine {

// Reads through T::Parse and writes through T::ToJson; a faulty form is one error line and
// leaves the field as it was.
template <class T>
struct JsonFormCodec {
    static void Read(const DataJson& j, T& v, FieldReader& r) {
        std::string error;
        if (auto parsed = T::Parse(j, error)) {
            v = std::move(*parsed);
        } else {
            r.Error(error);
        }
    }
    static DataJsonOut Write(T& v, FieldWriter&) { return v.ToJson(); }
};

template <>
struct FieldCodec<AnimationCurve> : JsonFormCodec<AnimationCurve> {};
template <>
struct FieldCodec<Spline> : JsonFormCodec<Spline> {};

}  // namespace engine
