#pragma once
// Loading designer assets and templates by name.
//
// - Load(name): the asset described by <content>/assets/<name>.json ({"type": ..., fields}),
//   built by the factory its type registered with AssetTypes (engine/base/asset.h). There is one
//   shared, mutable instance per name for the whole run (per World): every Load of that name and
//   every reference to it from other assets, templates and scenes gives the same object, whose
//   name() is `name`. A missing or malformed file, an unknown type or a type other than the one
//   asked for gives none and one error line; nothing else is affected. Names the engine builds
//   in (BuiltinAssets, engine/base/asset.h) come from their maker instead of a file.
// - Load<T>(name): the same, none (with an error line) when the asset is not a T.
// - LoadAsync(name): a request that completes in the resources module's task-phase hook of a
//   later frame (never inside the call, at least one frame later) with the asset or none.
// - LoadAll<T>(folder): every asset under assets/<folder> (all when empty), recursively, in name
//   order, that is a T (of exactly T::kAssetType when T declares it, so other files are not
//   built).
// - Unload(asset): drops it from the cache and destroys it: handles to it read none, and the
//   next Load of its name reads the file again. The memory goes at the end of the frame.
// - FindObjectsOfType<T>(): loaded assets that are a T, in load order (nothing is loaded).
// - LoadTemplate(name): the template object built from <content>/templates/<name>.json, once per
//   name; copy it with World::Instantiate.
//
// Everything goes through a replaceable ResourceLoader: a class may override any of its
// operations (calling the base class for the built-in behaviour) and be installed with
// SetLoader; SetLoader(nullptr) restores the built-in one. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/handle.h"

namespace engine {

class Object;

class ResourceRequest {
public:
    explicit ResourceRequest(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    // The loaded asset; none before completion, when loading failed, or once it is destroyed.
    Asset* asset() const { return asset_.get(); }
    template <class T>
    T* asset() const {
        return dynamic_cast<T*>(asset());
    }
    // Runs once at completion; at once when already done. Exceptions are logged.
    void OnCompleted(std::function<void(ResourceRequest&)> handler);
    // Finishes the request (loaders call this; later calls are ignored).
    void Complete(Asset* asset);

private:
    std::string name_;
    Ref<Asset> asset_;
    bool done_ = false;
    std::vector<std::function<void(ResourceRequest&)>> handlers_;
};

class ResourceLoader {
public:
    virtual ~ResourceLoader() = default;

    // `type` is the registered type name wanted, or empty for any.
    virtual Asset* Load(std::string_view name, std::string_view type);
    virtual std::vector<Asset*> LoadAll(std::string_view type, std::string_view folder);
    virtual std::shared_ptr<ResourceRequest> LoadAsync(std::string_view name,
                                                       std::string_view type);
    virtual void Unload(Asset* asset);
    // Loaded assets of `type` (all when empty), in load order.
    virtual std::vector<Asset*> FindObjectsOfType(std::string_view type);
    // The asset `name` of type "Shader".
    virtual Asset* FindShader(std::string_view name);
};

class Resources {
public:
    static Asset* Load(std::string_view name) { return Loader().Load(name, {}); }
    template <class T>
    static T* Load(std::string_view name) {
        return Checked<T>(Loader().Load(name, {}), name);
    }
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view name) {
        return Loader().LoadAsync(name, {});
    }
    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view name) {
        return Loader().LoadAsync(name, TypeOf<T>());
    }
    static std::vector<Asset*> LoadAll(std::string_view type, std::string_view folder = {}) {
        return Loader().LoadAll(type, folder);
    }
    template <class T>
    static std::vector<T*> LoadAll(std::string_view folder = {}) {
        return Filter<T>(Loader().LoadAll(TypeOf<T>(), folder));
    }
    static void Unload(Asset* asset) { Loader().Unload(asset); }
    template <class T>
    static std::vector<T*> FindObjectsOfType() {
        return Filter<T>(Loader().FindObjectsOfType(TypeOf<T>()));
    }
    static Asset* FindShader(std::string_view name) { return Loader().FindShader(name); }

    static Object* LoadTemplate(std::string_view name);

    static ResourceLoader& Loader();
    static void SetLoader(std::shared_ptr<ResourceLoader> loader);

private:
    template <class T>
    static constexpr std::string_view TypeOf() {
        if constexpr (requires { T::kAssetType; }) {
            return T::kAssetType;
        } else {
            return {};
        }
    }
    template <class T>
    static T* Checked(Asset* asset, std::string_view name) {
        if (!asset) return nullptr;
        if (auto* t = dynamic_cast<T*>(asset)) return t;
        ReportWrongType(name, *asset);
        return nullptr;
    }
    template <class T>
    static std::vector<T*> Filter(const std::vector<Asset*>& assets) {
        std::vector<T*> out;
        for (Asset* a : assets)
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    static void ReportWrongType(std::string_view name, const Asset& asset);
};

}  // namespace engine
