/*
 * Keeps two registries by name, asset factories and built-in makers, each in a function-local
 * static that is built on first use, whatever the start-up order. Registering a name again
 * replaces its entry.
 */
#include "engine/base/asset.h"

namespace engine {
namespace {

std::unordered_map<std::string, AssetFactory>& Factories() {
    static std::unordered_map<std::string, AssetFactory> factories;
    return factories;
}

std::unordered_map<std::string, BuiltinAssetMaker>& Makers() {
    static std::unordered_map<std::string, BuiltinAssetMaker> makers;
    return makers;
}

}  // namespace

void AssetTypes::Register(std::string type, AssetFactory factory) {
    Factories()[std::move(type)] = std::move(factory);
}

const AssetFactory* AssetTypes::Find(std::string_view type) {
    auto it = Factories().find(std::string(type));
    // The pointer stays valid as the map grows, since unordered_map does not move its elements.
    return it == Factories().end() ? nullptr : &it->second;
}

void BuiltinAssets::Register(std::string name, BuiltinAssetMaker maker) {
    Makers()[std::move(name)] = std::move(maker);
}

const BuiltinAssetMaker* BuiltinAssets::Find(std::string_view name) {
    auto it = Makers().find(std::string(name));
    return it == Makers().end() ? nullptr : &it->second;
}

}  // namespace engine
