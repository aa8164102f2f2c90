#pragma once
// The pixels of a render target (the screen or a RenderTexture) plus the sprite draws queued on
// them. Cameras queue their sprite draws; the draws are rasterised, in order, only when the
// pixels are needed: read, or partly overwritten. A full clear drops the queued draws unseen,
// so frames nobody looks at cost no rasterising. Each queued draw holds a snapshot of its
// texture's uploaded pixels, so what is drawn is what was there when the camera rendered.
#include <array>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/pixel_buffer.h"
#include "engine/render/rect.h"

namespace engine {

struct SpriteDraw {
    std::array<glm::vec2, 4> screen;  // corners in target pixels
    std::array<glm::vec2, 4> uv;      // 0..1 across the sprite rect
    Color tint;
    Rect source_rect;  // in texture pixels
    SampleFilter filter = SampleFilter::Bilinear;
    std::shared_ptr<const PixelBuffer> texels;
    Rect clip;  // the camera's pixel rect
};

class RenderSurface {
public:
    RenderSurface(int width, int height, TextureFormat format, Color fill);

    int width() const { return buffer_.width(); }
    int height() const { return buffer_.height(); }
    void Reset(int width, int height, TextureFormat format, Color fill);

    // The finished pixels (queued draws rasterised first).
    PixelBuffer& pixels();
    const PixelBuffer& pixels() const;
    // The buffer for a write that replaces every pixel: queued draws are dropped.
    PixelBuffer& Overwrite();

    void Clear(const Color& c);
    // Fills pixels x0 <= x < x1, y0 <= y < y1 (clipped); a rect covering everything is a Clear.
    void ClearRect(int x0, int y0, int x1, int y1, const Color& c);
    void Queue(const std::vector<SpriteDraw>& draws);
    size_t queuedCount() const { return queued_.size(); }

private:
    void Flush() const;

    mutable PixelBuffer buffer_;
    mutable std::vector<SpriteDraw> queued_;
    mutable std::vector<SpriteDraw> flushing_;  // the draws being rasterised; kept for reuse
};

}  // namespace engine
