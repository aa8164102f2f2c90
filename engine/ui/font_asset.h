#pragma once
// Font assets for text labels. Headless, a font is its identity: a family name and the line
// height (as a multiple of the font size) that layout code may use.
// Description: {"type": "FontAsset", "family": "Roboto", "lineHeight": 1.2}; "family" defaults
// to the asset's name and "lineHeight" to 1.2 (it must be positive).
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/asset.h"

namespace engine {

class FontAsset final : public Asset {
public:
    static constexpr std::string_view kAssetType = "FontAsset";

    explicit FontAsset(std::string family = {}, float line_height = 1.2f);
    std::string_view AssetType() const override { return kAssetType; }

    const std::string& family() const { return family_.empty() ? name() : family_; }
    float lineHeight() const { return line_height_; }

    // Throws std::runtime_error on a malformed description.
    static std::unique_ptr<FontAsset> FromDescription(const nlohmann::json& description);

private:
    std::string family_;
    float line_height_;
};

}  // namespace engine
