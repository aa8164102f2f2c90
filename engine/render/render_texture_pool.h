#pragma once
// The pool behind RenderTexture::GetTemporary / ReleaseTemporary (rules in render_texture.h).
#include <cstdint>
#include <vector>

#include "engine/base/handle.h"
#include "engine/render/render_texture.h"

namespace engine {

class RenderTexturePool {
public:
    RenderTexture* Get(int width, int height, int depth, RenderTextureFormat format);
    void Release(RenderTexture* target);
    // End of frame: destroys pooled targets unused for longer than their lifetime and forgets
    // targets destroyed elsewhere.
    void Sweep(int64_t frame);

    size_t pooledCount() const;
    size_t inUseCount() const;

private:
    struct Entry {
        Ref<RenderTexture> target;
        int width, height, depth;
        RenderTextureFormat format;
        bool in_use;
        int64_t released_frame;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
