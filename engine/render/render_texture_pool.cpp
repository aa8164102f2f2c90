/*
 * Recycles temporary render targets by keeping one entry for each target it has handed out. Get
 * marks an entry in use, Release marks it free and stamps the frame, and Sweep measures idle time
 * from that stamp, so the frame passed to Sweep must be on the same count as Time::frameCount().
 * Entries refer to their targets through Ref, so a target destroyed elsewhere reads as none and is
 * passed over until Sweep erases its entry.
 */
#include "engine/render/render_texture_pool.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/base/world.h"

namespace engine {

RenderTexture* RenderTexturePool::Get(int width, int height, int depth,
                                      RenderTextureFormat format) {
    Entry* best = nullptr;
    for (Entry& e : entries_) {
        if (e.in_use || !e.target || e.width != width || e.height != height || e.depth != depth ||
            e.format != format)
            continue;
        // The strict comparison keeps the earlier entry when two matching targets were released in
        // the same frame.
        if (!best || e.released_frame > best->released_frame) best = &e;
    }
    if (best) {
        best->in_use = true;
        return best->target.get();
    }
    RenderTexture* target = RenderTexture::New(width, height, depth, format);
    target->temporary_ = true;
    target->SetName("TempBuffer " + std::to_string(width) + "x" + std::to_string(height));
    entries_.push_back({target, width, height, depth, format, true, 0});
    return target;
}

void RenderTexturePool::Release(RenderTexture* target) {
    if (!target || !target->IsAlive()) {
        Log::Error("RenderTexture::ReleaseTemporary: the target is none");
        return;
    }
    for (Entry& e : entries_) {
        if (e.target.get() != target) continue;
        if (!e.in_use) {
            Log::Error("RenderTexture::ReleaseTemporary: '" + target->name() +
                       "' was already released");
            return;
        }
        e.in_use = false;
        e.released_frame = Time::frameCount();
        return;
    }
    Log::Error("RenderTexture::ReleaseTemporary: '" + target->name() +
               "' did not come from GetTemporary");
}

void RenderTexturePool::Sweep(int64_t frame) {
    for (Entry& e : entries_) {
        // With a lifetime of 15, a target released in frame 100 survives the sweep of frame 114
        // and is destroyed by that of frame 115.
        if (e.target && !e.in_use &&
            frame - e.released_frame >= RenderTexture::kTemporaryLifetimeFrames)
            World::Current().DestroyImmediate(e.target.get());
    }
    // Erasing waits until the loop has ended, because removing entries inside it would invalidate
    // its iterators.
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.target; }),
        entries_.end());
}

size_t RenderTexturePool::pooledCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return e.target && !e.in_use; }));
}

size_t RenderTexturePool::inUseCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return e.target && e.in_use; }));
}

}  // namespace engine
