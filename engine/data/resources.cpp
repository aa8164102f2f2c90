/*
 * Connects the public loading calls to the current world's ResourcesModule. Calls in Resources go
 * to the loader in use, whose base-class methods hand the work to the module, so an override that
 * calls the base class still reaches the shared cache. LoadTemplate goes straight to the module
 * and bypasses the loader. A ResourceRequest carries an asynchronous result from the module's task
 * phase to its handlers.
 */
#include "engine/data/resources.h"

#include "engine/base/log.h"
#include "engine/base/world.h"
#include "engine/data/content.h"
#include "engine/data/field_context.h"
#include "engine/data/resources_module.h"

namespace engine {

void ResourceRequest::OnCompleted(std::function<void(ResourceRequest&)> handler) {
    if (done_) {
        GuardedCall([&] { handler(*this); });
        return;
    }
    handlers_.push_back(std::move(handler));
}

void ResourceRequest::Complete(Asset* asset) {
    if (done_) return;
    // Set before the handlers run, so a handler that calls OnCompleted again has its new handler
    // run at once instead of being stored and never called.
    done_ = true;
    asset_ = asset;
    auto handlers = std::move(handlers_);
    handlers_.clear();
    for (auto& h : handlers)
        GuardedCall([&] { h(*this); });
}

Asset* ResourceLoader::Load(std::string_view name, std::string_view type) {
    return ResourcesModule::Get().LoadAsset(name, type);
}

std::vector<Asset*> ResourceLoader::LoadAll(std::string_view type, std::string_view folder) {
    return ResourcesModule::Get().LoadAllAssets(type, folder);
}

std::shared_ptr<ResourceRequest> ResourceLoader::LoadAsync(std::string_view name,
                                                           std::string_view type) {
    return ResourcesModule::Get().QueueLoad(name, type);
}

void ResourceLoader::Unload(Asset* asset) {
    ResourcesModule::Get().UnloadAsset(asset);
}

std::vector<Asset*> ResourceLoader::FindObjectsOfType(std::string_view type) {
    return ResourcesModule::Get().LoadedAssets(type);
}

Asset* ResourceLoader::FindShader(std::string_view name) {
    // Goes through the virtual Load, so a loader that overrides Load also decides what FindShader
    // returns.
    return Load(name, "Shader");
}

Object* Resources::LoadTemplate(std::string_view name) {
    return ResourcesModule::Get().LoadTemplate(name);
}

ResourceLoader& Resources::Loader() {
    return ResourcesModule::Get().loader();
}

void Resources::SetLoader(std::shared_ptr<ResourceLoader> loader) {
    ResourcesModule::Get().SetLoader(std::move(loader));
}

void Resources::ReportWrongType(std::string_view name, const Asset& asset) {
    ReportReferenceError(Content::PathOf(ContentKind::Asset, name).value_or(std::string(name)),
                         "asset '" + std::string(name) + "' is a " +
                             std::string(asset.AssetType()) + ", not the type asked for");
}

}  // namespace engine
