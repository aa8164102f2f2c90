#pragma once
// Assets: designer data loaded by name (settings assets, textures, clips, sprites, materials,
// animator controllers, input maps, templates...). One shared, mutable instance per name for
// the whole run; its name() is the name it was saved under.
//
// Each asset type registers a factory once (explicitly, from its area's registration function;
// never from a static initialiser). engine/data's Resources finds a description by name, calls
// the factory of its "type" and caches the result; factories resolve references to other
// assets through the resolver they are given.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/base/handle.h"

namespace engine {

class Asset : public EngineObject {
public:
    // The registered type name, e.g. "AudioClip" or "QorvGameSettingsSo".
    virtual std::string_view AssetType() const = 0;

    const std::string& name() const override { return name_; }
    void SetName(std::string name) override { name_ = std::move(name); }

private:
    std::string name_;
};

class AssetResolver {
public:
    virtual ~AssetResolver() = default;
    // The asset of that name, loading it on first use; none (with an error line naming the
    // referring file and field) when it is missing or of another type.
    virtual Asset* Resolve(std::string_view name, std::string_view expected_type) = 0;
    // Where the description being read came from, for error lines.
    virtual std::string_view CurrentFile() const = 0;
};

// Builds an asset from its description (the whole JSON object, "type" included). Throw
// std::runtime_error or return none on a malformed description; the loader logs one line.
using AssetFactory =
    std::function<std::unique_ptr<Asset>(const nlohmann::json& description, AssetResolver&)>;

class AssetTypes {
public:
    static void Register(std::string type, AssetFactory factory);
    static const AssetFactory* Find(std::string_view type);
    static bool Has(std::string_view type) { return Find(type) != nullptr; }
};

// Assets the engine itself provides under fixed names (no file behind them), such as the
// primitive meshes "Primitive/Box". Loading such a name builds it with its maker once per world
// and caches it like a file's asset; a file of the same name is never read. Registered
// explicitly from an area's registration function, like the asset types.
using BuiltinAssetMaker = std::function<std::unique_ptr<Asset>()>;

class BuiltinAssets {
public:
    static void Register(std::string name, BuiltinAssetMaker maker);
    static const BuiltinAssetMaker* Find(std::string_view name);
};

}  // namespace engine
