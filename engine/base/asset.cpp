/*
 * Keeps one program-wide map from type name to asset factory; registering a name again replaces
 * its factory.
 */
#include "engine/base/asset.h"

namespace engine {
namespace {

std::unordered_map<std::string, AssetFactory>& Factories() {
    static std::unordered_map<std::string, AssetFactory> factories;
    return factories;
}

}  // namespace

void AssetTypes::Register(std::string type, AssetFactory factory) {
    Factories()[std::move(type)] = std::move(factory);
}

const AssetFactory* AssetTypes::Find(std::string_view type) {
    auto it = Factories().find(std::string(type));
    // The pointer survives later registrations, since rehashing does not move the map's elements.
    return it == Factories().end() ? nullptr : &it->second;
}

}  // namespace engine
