#pragma once
// Settings assets described by a field table. The asset file is
//     {"type": "<kAssetType>", <field>: <value>, ...}
// with the fields of the type's RW_FIELDS table ("type" is reserved).
//
//     class QorvGameSettingsSo : public engine::Asset {
//         RW_ASSET_TYPE("QorvGameSettingsSo")
//         std::vector<std::string> gameScenes;
//         engine::Ref<engine::Object> overlayTemplate;   // a template, by name
//         RW_FIELDS(QorvGameSettingsSo, gameScenes, overlayTemplate)
//     };
//     // in the area's registration function:
//     engine::RegisterFieldAssetType<QorvGameSettingsSo>();
//
// Faulty fields are reported one line each and keep their defaults; the asset still loads.
// The asset is findable by name while its fields are read, so it may refer to itself (e.g. a
// designer event calling one of its own operations) and to assets that refer back to it.
#include <memory>

#include "engine/base/asset.h"
#include "engine/data/fields.h"
#include "engine/data/resources_module.h"

// Declares the registered type name (kAssetType) and AssetType(); leaves the access public.
#define RW_ASSET_TYPE(TypeName)                              \
public:                                                      \
    static constexpr std::string_view kAssetType = TypeName; \
    std::string_view AssetType() const override {            \
        return kAssetType;                                   \
    }

namespace engine {

// Reads the asset's fields from its description (every member but "type").
template <class T>
void ReadAssetFields(T& asset, const DataJson& description, AssetResolver& resolver) {
    std::string name;
    if (auto* content = dynamic_cast<ContentAssetResolver*>(&resolver)) name = content->assetName();
    FieldReader reader(std::string(resolver.CurrentFile()), "asset '" + name + "'");
    ReadFields(description, asset, reader, "type");
}

// {"type": ..., fields...} for an asset of a field-table type.
template <class T>
DataJsonOut WriteAssetFields(T& asset) {
    FieldWriter writer("asset '" + asset.name() + "'");
    DataJsonOut out = DataJsonOut::object();
    out["type"] = std::string(asset.AssetType());
    DataJsonOut fields = WriteFields(asset, writer);
    for (auto& [key, value] : fields.items())
        out[key] = value;
    return out;
}

// Registers T::kAssetType with a factory that default-constructs T and reads its fields.
template <class T>
void RegisterFieldAssetType() {
    static_assert(std::is_base_of_v<Asset, T> && std::is_default_constructible_v<T>);
    AssetTypes::Register(
        std::string(T::kAssetType),
        [](const nlohmann::json& description, AssetResolver& resolver) -> std::unique_ptr<Asset> {
            auto asset = std::make_unique<T>();
            if (auto* content = dynamic_cast<ContentAssetResolver*>(&resolver))
                content->Publish(*asset);
            ReadAssetFields(*asset, description, resolver);
            return asset;
        });
}

}  // namespace engine
