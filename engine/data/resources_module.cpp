/*
 * Builds designer assets and templates from JSON on first request and keeps one instance per name
 * for the world. LoadAsset tries the cache, the built-in makers and then the content file;
 * BuildParsed runs the registered factory and takes ownership of its result. Factories look up
 * references through ContentAssetResolver, so loads can nest, and loading_ and published_ track
 * assets still being built. Unloaded or replaced assets wait in retired_ until OnEndOfFrame, and
 * queued requests are served by OnTasks.
 */
#include "engine/data/resources_module.h"

#include <algorithm>
#include <filesystem>

#include "engine/base/log.h"
#include "engine/data/content.h"
#include "engine/data/object_tree.h"

namespace engine {
namespace {

std::string Subject(std::string_view name) {
    return "asset '" + std::string(name) + "'";
}

}  // namespace

// While a FieldReader is active it resolves the reference, so a fault is reported against what it
// is reading. Otherwise a temporary reader supplies this asset's file and name.
Asset* ContentAssetResolver::Resolve(std::string_view name, std::string_view expected_type) {
    if (FieldReader* active = FieldReader::Active())
        return active->ResolveAsset(name, expected_type);
    FieldReader reader(file_, Subject(asset_name_));
    return reader.ResolveAsset(name, expected_type);
}

// Call this from a factory before reading fields that may lead back to the asset. The stored
// pointer does not own it; BuildParsed removes the entry once the factory returns or throws.
void ContentAssetResolver::Publish(Asset& asset) {
    asset.SetName(asset_name_);
    ResourcesModule::Get().published_[asset_name_] = &asset;
}

ResourcesModule::ResourcesModule() = default;
ResourcesModule::~ResourcesModule() = default;

ResourcesModule* ResourcesModule::Find() {
    if (!World::HasCurrent()) return nullptr;
    return World::Current().FindModule<ResourcesModule>();
}

// Needs a current world, whereas Find returns none without one.
ResourcesModule& ResourcesModule::Get() {
    return InstallResourcesModule(World::Current());
}

// A second call on the same world returns the existing module, so its caches and pending requests
// survive. world_ is set after installation because the constructor takes no world.
ResourcesModule& InstallResourcesModule(World& world) {
    if (auto* existing = world.FindModule<ResourcesModule>()) return *existing;
    auto& module = world.InstallModule(std::make_unique<ResourcesModule>());
    module.world_ = &world;
    return module;
}

// An entry whose asset has been destroyed counts as a miss. The asset moves to retired_ before the
// erase, which would otherwise free its memory at once instead of at the end of the frame.
Asset* ResourcesModule::Cached(std::string_view name) {
    auto it = assets_.find(name);
    if (it == assets_.end()) return nullptr;
    if (it->second->IsAlive()) return it->second.get();
    retired_.push_back(std::move(it->second));  // destroyed elsewhere: read the file again
    assets_.erase(it);
    return nullptr;
}

// Marks the asset destroyed now but keeps its memory until OnEndOfFrame, so raw pointers held
// during this frame do not dangle. Does nothing when the cache does not own the asset. The return
// must follow the erase, which invalidates the iterator.
void ResourcesModule::Retire(Asset* asset) {
    for (auto it = assets_.begin(); it != assets_.end(); ++it) {
        if (it->second.get() != asset) continue;
        asset->MarkDestroyed();
        retired_.push_back(std::move(it->second));
        assets_.erase(it);
        return;
    }
}

Asset* ResourcesModule::LoadAsset(std::string_view name, std::string_view type) {
    Asset* asset = Cached(name);
    if (!asset) asset = BuildBuiltin(name);
    if (!asset) {
        auto path = Content::PathOf(ContentKind::Asset, name);
        if (!path) {
            ReportReferenceError(Content::FolderOf(ContentKind::Asset),
                                 "'" + std::string(name) + "' is not a valid asset name");
            return nullptr;
        }
        // Must come before the loading_ check, because a published asset is in both collections.
        // If a refers to b and b refers back to a, the inner load of a gets the unfinished object
        // when a has published itself, and an error and none when it has not.
        if (auto it = published_.find(name); it != published_.end()) return it->second;
        if (loading_.count(name)) {
            ReportReferenceError(*path, "asset '" + std::string(name) +
                                            "' refers back to itself through its references");
            return nullptr;
        }
        auto bytes = Content::ReadFile(*path);
        if (!bytes) {
            ReportReferenceError(*path,
                                 "asset '" + std::string(name) + "' was not found (" + *path + ")");
            return nullptr;
        }
        asset = BuildAsset(*bytes, name, *path);
        if (!asset) return nullptr;
    }
    // A mismatch leaves the asset cached, so a later request with the right type succeeds without
    // reading the file again.
    if (!type.empty() && asset->AssetType() != type) {
        ReportReferenceError(Content::PathOf(ContentKind::Asset, name).value_or(""),
                             "asset '" + std::string(name) + "' is a " +
                                 std::string(asset->AssetType()) + ", not a " + std::string(type));
        return nullptr;
    }
    return asset;
}

// Called after a cache miss, so the key is free for emplace. LoadAsset asks here before it looks
// for a file, so a built-in asset hides a content file of the same name.
Asset* ResourcesModule::BuildBuiltin(std::string_view name) {
    const BuiltinAssetMaker* maker = BuiltinAssets::Find(name);
    if (!maker) return nullptr;
    std::unique_ptr<Asset> asset = (*maker)();
    if (!asset) return nullptr;
    const std::string key(name);
    asset->SetName(key);
    Asset* raw = asset.get();
    assets_.emplace(key, std::move(asset));
    load_order_.emplace_back(raw);
    return raw;
}

Asset* ResourcesModule::BuildAsset(std::string_view bytes, std::string_view name,
                                   std::string_view file) {
    // A load can start in the middle of reading another file. Clearing the active reader keeps
    // this file's references and faults from going through the other file's reader.
    ActiveReaderScope own_file(nullptr);
    auto json = ParseDesignerJson(bytes, file);
    if (!json) return nullptr;
    return BuildParsed(*json, name, file);
}

Asset* ResourcesModule::BuildParsed(const DataJson& description, std::string_view name,
                                    std::string_view file) {
    ActiveReaderScope own_file(nullptr);
    const std::string subject = Subject(name);
    if (!description.is_object()) {
        ReportDataError(file, subject, {}, "must be an object with a \"type\"");
        return nullptr;
    }
    auto type = description.find("type");
    if (type == description.end() || !type->is_string()) {
        ReportDataError(file, subject, "type", "must name the asset type");
        return nullptr;
    }
    const AssetFactory* factory = AssetTypes::Find(type->get_ref<const std::string&>());
    if (!factory) {
        ReportDataError(file, subject, "type",
                        "unknown asset type '" + type->get<std::string>() + "'");
        return nullptr;
    }
    const std::string key(name);
    // Marks the name as in progress while the factory runs, since its references can come back
    // through LoadAsset.
    loading_.insert(key);
    ContentAssetResolver resolver{std::string(file), key};
    std::unique_ptr<Asset> asset;
    // Reported when the factory returns null without throwing; an exception replaces it.
    std::string failure = "the description could not be used";
    try {
        asset = (*factory)(description, resolver);
    } catch (const std::exception& e) {
        failure = e.what();
        asset.reset();
    } catch (...) {
        failure = "unknown exception";
        asset.reset();
    }
    // Both marks are cleared on success and failure alike. A name left in loading_ would make
    // later loads fail as circular, and one left in published_ would hand out a pointer to an
    // asset that may be gone.
    loading_.erase(key);
    published_.erase(key);
    if (!asset) {
        ReportDataError(file, subject, {}, failure);
        return nullptr;
    }
    asset->SetName(key);
    // BuildAsset can be called directly for a name that is already cached. emplace does not
    // replace an existing key, so the old asset has to be retired first or the new one would not
    // enter the cache.
    if (auto it = assets_.find(key); it != assets_.end()) Retire(it->second.get());
    Asset* raw = asset.get();
    assets_.emplace(key, std::move(asset));
    load_order_.emplace_back(raw);
    return raw;
}

std::vector<Asset*> ResourcesModule::LoadAllAssets(std::string_view type, std::string_view folder) {
    std::vector<Asset*> out;
    const std::string root = Content::FolderOf(ContentKind::Asset);
    std::string base = root;
    if (!folder.empty()) {
        if (!Content::IsValidName(folder)) {
            ReportDataError(root, {}, {}, "'" + std::string(folder) + "' is not a valid folder");
            return out;
        }
        base += "/" + std::string(folder);
    }
    std::vector<std::string> names;
    std::error_code ec;
    namespace fs = std::filesystem;
    if (!fs::is_directory(base, ec)) return out;
    // A failure on one entry skips just that entry, because a successful increment clears ec. A
    // failed increment ends the scan and keeps the names found so far.
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // Names are relative to the assets root, not to the requested folder: with folder "ui",
        // the file ui/icons/gear.json gives "ui/icons/gear", the same key that LoadAsset uses.
        fs::path relative = fs::relative(it->path(), root, ec);
        if (ec) continue;
        std::string name = relative.replace_extension().generic_string();
        if (Content::IsValidName(name)) names.push_back(std::move(name));
    }
    // Directory iteration order is unspecified; sorting makes both the build order and the result
    // repeatable.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        Asset* asset = Cached(name);
        if (!asset && !type.empty()) {
            // Read only the type first, so files of other types are not built.
            const std::string path = *Content::PathOf(ContentKind::Asset, name);
            auto bytes = Content::ReadFile(path);
            if (!bytes) continue;
            ActiveReaderScope own_file(nullptr);
            auto json = ParseDesignerJson(*bytes, path);
            if (!json) continue;
            // end() also stands for a description that is not an object, so that case, a missing
            // type and a non-string type are skipped here without the error BuildParsed would
            // report.
            auto t = json->is_object() ? json->find("type") : json->end();
            if (t == json->end() || !t->is_string() || t->get_ref<const std::string&>() != type)
                continue;
            asset = BuildParsed(*json, name, path);
        } else if (!asset) {
            asset = LoadAsset(name, {});
        }
        // Assets that came from the cache have not had their type compared yet, so the test is
        // made here for them too.
        if (asset && (type.empty() || asset->AssetType() == type)) out.push_back(asset);
    }
    return out;
}

std::shared_ptr<ResourceRequest> ResourcesModule::QueueLoad(std::string_view name,
                                                            std::string_view type) {
    auto request = std::make_shared<ResourceRequest>(std::string(name));
    World& world = world_ ? *world_ : World::Current();
    // A request made in frame 10 is due in frame 11, so it stays pending even if OnTasks still
    // runs later in frame 10.
    pending_.push_back(
        {request, std::string(name), std::string(type), world.time().frame_count + 1});
    return request;
}

void ResourcesModule::OnTasks() {
    if (pending_.empty()) return;
    World& world = world_ ? *world_ : World::Current();
    const int64_t now = world.time().frame_count;
    // Due requests leave pending_ before any of them runs, because a load or a completion handler
    // may queue another request and that would invalidate iterators into pending_.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due_frame <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) {
        Asset* asset = nullptr;
        // The loader is chosen now, not when the request was queued, so a SetLoader call in
        // between takes effect. A failed load still completes the request, with none.
        GuardedCall([&] { asset = loader().Load(p.name, p.type); });
        p.request->Complete(asset);
    }
}

void ResourcesModule::OnEndOfFrame() {
    retired_.clear();
}

void ResourcesModule::UnloadAsset(Asset* asset) {
    if (!asset || !asset->IsAlive()) return;
    // Searches by pointer, since the name could by now belong to a different cached asset. The
    // return after Retire is required: the entry this loop stands on has been erased.
    for (auto& [name, owned] : assets_) {
        if (owned.get() == asset) {
            Retire(asset);
            return;
        }
    }
    Log::Error("Resources.Unload: '" + asset->name() + "' is not a loaded asset");
}

std::vector<Asset*> ResourcesModule::LoadedAssets(std::string_view type) const {
    std::vector<Asset*> out;
    // load_order_ is only appended to, so it can hold entries for unloaded or replaced assets. An
    // asset counts only while the cache owns that same object under its name; after a reload it
    // appears at the position of the latest load.
    for (const auto& ref : load_order_) {
        Asset* a = ref.get();
        if (!a) continue;
        auto it = assets_.find(a->name());
        if (it == assets_.end() || it->second.get() != a) continue;
        if (type.empty() || a->AssetType() == type) out.push_back(a);
    }
    return out;
}

Object* ResourcesModule::LoadTemplate(std::string_view name) {
    if (auto it = templates_.find(name); it != templates_.end()) {
        // templates_ holds handles, not ownership. Once the template object is destroyed the
        // handle reads none, and the template is built from its file again.
        if (Object* root = it->second.get()) return root;
        templates_.erase(it);
    }
    auto path = Content::PathOf(ContentKind::Template, name);
    if (!path) {
        ReportReferenceError(Content::FolderOf(ContentKind::Template),
                             "'" + std::string(name) + "' is not a valid template name");
        return nullptr;
    }
    auto bytes = Content::ReadFile(*path);
    if (!bytes) {
        ReportReferenceError(*path,
                             "template '" + std::string(name) + "' was not found (" + *path + ")");
        return nullptr;
    }
    return BuildTemplate(*bytes, name, *path);
}

Object* ResourcesModule::BuildTemplate(std::string_view bytes, std::string_view name,
                                       std::string_view file) {
    ActiveReaderScope own_file(nullptr);
    auto json = ParseDesignerJson(bytes, file);
    if (!json) return nullptr;
    ObjectTreeBuilder builder(std::string(file), /*templates=*/true);
    Object* root = builder.Build(*json, nullptr, name);
    // Returning here leaves an earlier template cached under this name untouched; a successful
    // build replaces its handle.
    if (!root) return nullptr;
    // Cached before the fields are read, so the template may refer to itself by name.
    templates_[std::string(name)] = Ref<Object>(root);
    builder.ReadFields();
    return root;
}

}  // namespace engine
