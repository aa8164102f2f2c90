#pragma once
// Layer masks: bit `layer` of `value` selects objects on that layer (0..31).
//
// Layer names come from one process-wide table that the project sets at start-up
// (Physics::SetLayerNames / LayerMask::SetLayerNames); index = layer. Until it is set, layer 0
// is "Default" and the rest are unnamed. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/field_context.h"

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    uint32_t value = 0;

    constexpr LayerMask() = default;
    // Implicit, so masks read like integers: `LayerMask m = 1u << 8;`.
    constexpr LayerMask(uint32_t bits) : value(bits) {}  // NOLINT

    static constexpr LayerMask Everything() { return LayerMask(~0u); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    // The mask of one layer; none for a layer outside 0..31.
    static constexpr LayerMask FromLayer(int layer) {
        return layer >= 0 && layer < kLayerCount ? LayerMask(1u << layer) : LayerMask(0u);
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && ((value >> layer) & 1u) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(value & o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;

    // The layer with this name, or -1 when no layer has it (no log: asking is not an error).
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for unnamed layers and for layers outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers. A name no layer has writes one error line and adds nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    // Replaces the name table. More than 32 names: an error line, the extra ones are dropped.
    // A name that repeats an earlier one: an error line, the later layer stays unnamed.
    static void SetLayerNames(const std::vector<std::string>& names);
    static const std::vector<std::string>& LayerNames();
};

// Designer field kind (engine/data/fields.h): a list of layer names of the project file
// (["Player", "Zone"]; an empty list is no layer) or an integer of bits (0..4294967295; -1 and
// the other negative 32-bit values stand for their two's-complement bits, so -1 is every layer).
// An unknown name is one error line per name and the field keeps what it held. Written as the
// list of names when every set bit has a name in the project, otherwise as the integer.
template <class T>
struct FieldCodec;
template <>
struct FieldCodec<LayerMask> {
    static void Read(const DataJson& j, LayerMask& v, FieldReader& r);
    static DataJsonOut Write(LayerMask& v, FieldWriter& w);
};

}  // namespace engine
