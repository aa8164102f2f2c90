#pragma once
// Loading a template or a texture by its resource name without blocking the frame, and handing a
// copy of it to a callback. The loading runs as a routine on the framework's routine runner
// (QorvRoutine::Start).
//
// - ResourceLoadRoutine(path, callback): waits for the template request (the template at `path`
//   is read at the routine phase of the next frame), then makes a copy with World::Instantiate
//   (a live object in the active scene, its lifecycle run at once) and calls callback with the
//   copy as a T (T is engine::Object or a class it derives from).
// - ResourceLoadTextureRoutine(path, callback): the same over Resources::LoadAsync of a
//   Texture2D; the copy is a new run-time texture with the same size, format, pixels (both the
//   CPU and the uploaded copy), readability and filter mode, named "<name>(Clone)". T is
//   engine::Texture2D or a base of it.
// - Nothing loaded (missing, malformed, another type): the warning "Resource not found at path: "
//   + path and callback(nullptr). A copy that is not a T is destroyed and callback gets nullptr.
// - The callback runs exactly once, on the main thread, in the routine's second step, never
//   inside the start call (unless the routine is stopped or the runner's object goes away first,
//   then never). The caller owns the copy (Destroy it when done).
// - LoadResourceAsync / LoadTexture start those routines; the others return them unstarted.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/routines/qorv_routines.h"
#include "engine/async/routine.h"
#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/world.h"
#include "engine/data/resources.h"
#include "engine/render/texture.h"

namespace Qorv::QorvCore::Scripts::QorvAsync {

class QorvAsyncLoader {
public:
    template <class T>
    using Callback = std::function<void(T*)>;

    template <class T>
    static void LoadResourceAsync(std::string path, Callback<T> callback) {
        QorvRoutine::Start(ResourceLoadRoutine<T>(std::move(path), std::move(callback)));
    }

    template <class T>
    static void LoadTexture(std::string path, Callback<T> callback) {
        QorvRoutine::Start(ResourceLoadTextureRoutine<T>(std::move(path), std::move(callback)));
    }

    template <class T>
    static engine::Routine ResourceLoadRoutine(std::string path, Callback<T> callback) {
        co_await engine::NextFrame();
        engine::Object* loaded = engine::Resources::LoadTemplate(path);
        if (!loaded) {
            NotFound(path);
            Deliver<T>(callback, nullptr);
            co_return;
        }
        engine::Object* copy = engine::Instantiate(*loaded);
        Deliver<T>(callback, AsOrDestroy<T>(copy));
    }

    template <class T>
    static engine::Routine ResourceLoadTextureRoutine(std::string path, Callback<T> callback) {
        std::shared_ptr<engine::ResourceRequest> request =
            engine::Resources::LoadAsync<engine::Texture2D>(path);
        auto done = [request] { return request->isDone(); };
        co_await engine::WaitUntilDone(done);
        auto* loaded = request->asset<engine::Texture2D>();
        if (!loaded) {
            NotFound(path);
            Deliver<T>(callback, nullptr);
            co_return;
        }
        Deliver<T>(callback, AsOrDestroy<T>(CopyTexture(*loaded)));
    }

    // A new run-time texture equal to `original` (see the top of this file).
    static engine::Texture2D* CopyTexture(const engine::Texture2D& original);

private:
    static void NotFound(std::string_view path) {
        engine::Log::Warning("Resource not found at path: " + std::string(path));
    }
    template <class T>
    static void Deliver(const Callback<T>& callback, T* value) {
        if (callback) callback(value);
    }
    template <class T, class Copy>
    static T* AsOrDestroy(Copy* copy) {
        if (!copy) return nullptr;
        if (T* typed = dynamic_cast<T*>(copy)) return typed;
        engine::DestroyImmediate(copy);
        return nullptr;
    }
};

}  // namespace Qorv::QorvCore::Scripts::QorvAsync
