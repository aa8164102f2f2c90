/*
 * Builds a font asset from its JSON description, throwing on a value of the wrong kind.
 */
#include "engine/ui/font_asset.h"

#include <cmath>
#include <stdexcept>

namespace engine {

FontAsset::FontAsset(std::string family, float line_height)
    : family_(std::move(family)), line_height_(line_height) {}

std::unique_ptr<FontAsset> FontAsset::FromDescription(const nlohmann::json& d) {
    if (!d.is_object()) throw std::runtime_error("FontAsset: the description must be an object");
    // Stays empty when the key is missing, and family() then returns the asset's name.
    std::string family;
    float line_height = 1.2f;
    if (auto it = d.find("family"); it != d.end()) {
        if (!it->is_string()) throw std::runtime_error("FontAsset: \"family\" must be a string");
        family = it->get<std::string>();
    }
    if (auto it = d.find("lineHeight"); it != d.end()) {
        // Tested after conversion to float: 1e39 is a valid JSON number but becomes infinite, and
        // 1e-50 becomes 0.
        if (!it->is_number() || !(it->get<float>() > 0.0f) || !std::isfinite(it->get<float>()))
            throw std::runtime_error("FontAsset: \"lineHeight\" must be a positive number");
        line_height = it->get<float>();
    }
    return std::make_unique<FontAsset>(std::move(family), line_height);
}

}  // namespace engine
