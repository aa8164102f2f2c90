/*
 * Resolves layer names to bit masks and back through one table of 32 strings, where the index is
 * the layer and an empty string marks an unnamed one. Lookups scan the table in order, and setting
 * names builds a whole new table before replacing the old.
 */
#include "engine/physics/layer_mask.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine {
namespace {

std::vector<std::string>& Table() {
    static std::vector<std::string> names = [] {
        std::vector<std::string> v(LayerMask::kLayerCount);
        v[0] = "Default";
        return v;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers are stored as empty strings, so without this an empty name would match the
    // first unnamed layer.
    if (name.empty()) return -1;
    const auto& table = Table();
    for (int i = 0; i < kLayerCount; ++i)
        if (table[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Table()[layer];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error("LayerMask: no layer is named '" + std::string(name) + "'");
            continue;
        }
        mask.value |= 1u << layer;
    }
    return mask;
}

void LayerMask::SetLayerNames(const std::vector<std::string>& names) {
    if (names.size() > static_cast<size_t>(kLayerCount))
        Log::Error("Layer names: " + std::to_string(names.size()) +
                   " names given, only the first 32 layers exist");
    std::vector<std::string> table(kLayerCount);
    const size_t n = std::min(names.size(), static_cast<size_t>(kLayerCount));
    for (size_t i = 0; i < n; ++i) {
        // Empty names skip the duplicate test because the fresh table is full of empty strings;
        // {"A", "B", "A"} fills layers 0 and 1 and leaves layer 2 empty.
        if (!names[i].empty() && std::find(table.begin(), table.end(), names[i]) != table.end()) {
            Log::Error("Layer names: '" + names[i] + "' is repeated at layer " + std::to_string(i) +
                       "; that layer stays unnamed");
            continue;
        }
        table[i] = names[i];
    }
    Table() = std::move(table);
}

const std::vector<std::string>& LayerMask::LayerNames() {
    return Table();
}

}  // namespace engine
