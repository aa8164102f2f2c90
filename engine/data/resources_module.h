#pragma once
// The per-world store behind Resources: the asset cache (one instance per name), the template
// cache, asynchronous requests, the installed loader and the project settings. Install it with
// InstallResourcesModule (or InstallDataModules); Resources installs it on first use otherwise.
// Asynchronous requests complete in OnTasks of a frame after the one they were made in.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/module.h"
#include "engine/base/world.h"
#include "engine/data/field_context.h"
#include "engine/data/project_settings.h"
#include "engine/data/resources.h"

namespace engine {

// The resolver asset factories receive: references resolve through the installed loader, and
// faults name the asset file being read.
class ContentAssetResolver final : public AssetResolver {
public:
    ContentAssetResolver(std::string file, std::string asset_name)
        : file_(std::move(file)), asset_name_(std::move(asset_name)) {}
    Asset* Resolve(std::string_view name, std::string_view expected_type) override;
    std::string_view CurrentFile() const override { return file_; }
    const std::string& assetName() const { return asset_name_; }
    // Makes the asset being built findable by name before its factory returns, so its fields
    // may refer to it (or to assets that refer back to it). Names it as a side effect.
    void Publish(Asset& asset);

private:
    std::string file_;
    std::string asset_name_;
};

class ResourcesModule final : public EngineModule {
public:
    ResourcesModule();
    ~ResourcesModule() override;

    // The current world's module, or none.
    static ResourcesModule* Find();
    // The current world's module, installed when missing.
    static ResourcesModule& Get();

    // Built-in behaviour of ResourceLoader.
    Asset* LoadAsset(std::string_view name, std::string_view type);
    std::vector<Asset*> LoadAllAssets(std::string_view type, std::string_view folder);
    std::shared_ptr<ResourceRequest> QueueLoad(std::string_view name, std::string_view type);
    void UnloadAsset(Asset* asset);
    std::vector<Asset*> LoadedAssets(std::string_view type) const;
    Object* LoadTemplate(std::string_view name);

    // Builds and caches an asset or template from a file's bytes (parsers take byte buffers so
    // they can be driven directly, e.g. by a fuzzer). None after one error line.
    Asset* BuildAsset(std::string_view bytes, std::string_view name, std::string_view file);
    Object* BuildTemplate(std::string_view bytes, std::string_view name, std::string_view file);

    ResourceLoader& loader() { return installed_ ? *installed_ : builtin_; }
    void SetLoader(std::shared_ptr<ResourceLoader> loader) { installed_ = std::move(loader); }

    bool hasProject() const { return has_project_; }
    const ProjectSettings& project() const { return project_; }
    void SetProject(ProjectSettings settings) {
        project_ = std::move(settings);
        has_project_ = true;
    }

    void OnTasks() override;
    void OnEndOfFrame() override;

private:
    struct Pending {
        std::shared_ptr<ResourceRequest> request;
        std::string name;
        std::string type;
        int64_t due_frame;
    };
    Asset* Cached(std::string_view name);
    // The engine's own asset of that name (engine/base/asset.h), built and cached; none when
    // the name is not built in.
    Asset* BuildBuiltin(std::string_view name);
    Asset* BuildParsed(const DataJson& description, std::string_view name, std::string_view file);
    void Retire(Asset* asset);

    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
    std::vector<Ref<Asset>> load_order_;
    std::set<std::string, std::less<>> loading_;
    std::map<std::string, Asset*, std::less<>> published_;  // being built, already findable
    friend class ContentAssetResolver;
    std::map<std::string, Ref<Object>, std::less<>> templates_;
    std::vector<Pending> pending_;
    std::vector<std::unique_ptr<Asset>> retired_;
    ResourceLoader builtin_;
    std::shared_ptr<ResourceLoader> installed_;
    ProjectSettings project_;
    bool has_project_ = false;
    World* world_ = nullptr;
    friend ResourcesModule& InstallResourcesModule(World& world);
};

// Installs the module on `world` (nothing when it has one).
ResourcesModule& InstallResourcesModule(World& world);

}  // namespace engine
