/*
 * Translates a LayerMask field between project data and its bits. An integer is taken as raw bits,
 * while a list is resolved name by name through ProjectSettings::Current() rather than LayerMask's
 * own name table.
 */
#include <cstdint>
#include <limits>
#include <string>

#include "engine/data/project_settings.h"
#include "engine/physics/layer_mask.h"

namespace engine {

void FieldCodec<LayerMask>::Read(const DataJson& j, LayerMask& v, FieldReader& r) {
    if (j.is_number_integer()) {
        // Unsigned values are compared as uint64_t first: 18446744073709551615 read as int64_t
        // would become -1 and pass as every layer.
        const bool in_range =
            j.is_number_unsigned()
                ? j.get<uint64_t>() <= std::numeric_limits<uint32_t>::max()
                : j.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                      j.get<int64_t>() <=
                          static_cast<int64_t>(std::numeric_limits<uint32_t>::max());
        if (!in_range) return r.Error("is out of range for the bits of 32 layers");
        // The cast keeps the low 32 bits, so -1 gives all ones and -2147483648 gives layer 31
        // alone.
        v = LayerMask(static_cast<uint32_t>(j.get<int64_t>()));
        return;
    }
    if (!j.is_array()) return r.Error("must be a list of layer names or an integer of bits");
    const ProjectSettings& project = ProjectSettings::Current();
    LayerMask mask;
    // A fault does not end the loop, so one read reports each bad element.
    bool faulty = false;
    for (size_t i = 0; i < j.size(); ++i) {
        FieldReader::Scope scope(r, i);
        if (!j[i].is_string()) {
            r.Error("must be a layer name");
            faulty = true;
            continue;
        }
        const std::string& name = j[i].get_ref<const std::string&>();
        const int layer = project.LayerIndex(name);
        if (layer < 0) {
            r.Error("layer '" + name + "' is not one of the project's layers");
            faulty = true;
            continue;
        }
        mask = mask | LayerMask::FromLayer(layer);
    }
    if (!faulty) v = mask;
}

DataJsonOut FieldCodec<LayerMask>::Write(LayerMask& v, FieldWriter&) {
    const ProjectSettings& project = ProjectSettings::Current();
    DataJsonOut names = DataJsonOut::array();
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        if (!v.Contains(layer)) continue;
        const std::string_view name = project.LayerName(layer);
        // One unnamed bit discards the names gathered so far, since a partial list would lose that
        // layer.
        if (name.empty()) return v.value;
        names.push_back(std::string(name));
    }
    return names;
}

}  // namespace engine
