#pragma once
// Layer-mask tests on plain int masks and on engine::LayerMask (read as its integer value).
//
// - Inverse: every bit flipped. Combined: bitwise or.
// - Includes(mask, value): bit (value mod 32) is set, so 33 tests bit 1 and -1 tests bit 31.
// - Includes(mask, layerName): the named layer's bit is set; a name that is no layer gives false.
// - IncludesAll: every value's bit is set (true for no values). IncludesAny: some value's bit is
//   set (false for no values).
#include <initializer_list>
#include <span>
#include <string_view>

#include "engine/physics/layer_mask.h"

namespace Qorv_Rillwright::Scripts::Core::Extension {

class LayerMaskExtension {
public:
    LayerMaskExtension() = delete;

    static int Inverse(int mask) { return ~mask; }
    static engine::LayerMask Inverse(engine::LayerMask mask) { return ~mask; }

    static int Combined(int mask, int other) { return mask | other; }
    static engine::LayerMask Combined(engine::LayerMask mask, engine::LayerMask other) {
        return mask | other;
    }

    static bool Includes(int mask, int value);
    static bool Includes(engine::LayerMask mask, int value) { return Includes(Bits(mask), value); }
    static bool Includes(int mask, std::string_view layerName);
    static bool Includes(engine::LayerMask mask, std::string_view layerName) {
        return Includes(Bits(mask), layerName);
    }

    static bool IncludesAll(int mask, std::span<const int> values);
    static bool IncludesAll(int mask, std::initializer_list<int> values) {
        return IncludesAll(mask, std::span<const int>(values.begin(), values.size()));
    }
    static bool IncludesAll(engine::LayerMask mask, std::span<const int> values) {
        return IncludesAll(Bits(mask), values);
    }
    static bool IncludesAll(engine::LayerMask mask, std::initializer_list<int> values) {
        return IncludesAll(Bits(mask), values);
    }

    static bool IncludesAny(int mask, std::span<const int> values);
    static bool IncludesAny(int mask, std::initializer_list<int> values) {
        return IncludesAny(mask, std::span<const int>(values.begin(), values.size()));
    }
    static bool IncludesAny(engine::LayerMask mask, std::span<const int> values) {
        return IncludesAny(Bits(mask), values);
    }
    static bool IncludesAny(engine::LayerMask mask, std::initializer_list<int> values) {
        return IncludesAny(Bits(mask), values);
    }

private:
    static int Bits(engine::LayerMask mask) { return static_cast<int>(mask.value); }
};

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
