/*
 * Bit tests on layer masks; the name, all and any forms each reduce to the single-bit Includes.
 */
#include "game/layer_mask_extension.h"

#include <cstdint>

namespace Qorv_Rillwright::Scripts::Core::Extension {

bool LayerMaskExtension::Includes(int mask, int value) {
    // Masking to 0..31 keeps the shift defined for negative or large values.
    const uint32_t bit = 1u << (static_cast<uint32_t>(value) & 31u);
    return (static_cast<uint32_t>(mask) & bit) != 0;
}

bool LayerMaskExtension::Includes(int mask, std::string_view layerName) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
    // The sign check must come first, since -1 would wrap to bit 31.
    return layer >= 0 && Includes(mask, layer);
}

bool LayerMaskExtension::IncludesAll(int mask, std::span<const int> values) {
    for (int value : values)
        if (!Includes(mask, value)) return false;
    return true;
}

bool LayerMaskExtension::IncludesAny(int mask, std::span<const int> values) {
    for (int value : values)
        if (Includes(mask, value)) return true;
    return false;
}

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
