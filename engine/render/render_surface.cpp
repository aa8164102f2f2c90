/*
 * Puts off sprite drawing until the pixels are read or partly overwritten. Queue appends, Flush
 * rasterises in queue order, and calls that replace every pixel empty the queue instead.
 */
#include "engine/render/render_surface.h"

#include <utility>

#include "engine/render/software_renderer.h"

namespace engine {

RenderSurface::RenderSurface(int width, int height, TextureFormat format, Color fill)
    : buffer_(width, height, format, fill) {}

void RenderSurface::Reset(int width, int height, TextureFormat format, Color fill) {
    queued_.clear();
    buffer_.Reset(width, height, format, fill);
}

void RenderSurface::Flush() const {
    if (queued_.empty()) return;
    // After the swap queued_ is empty, and both vectors keep their capacity for later frames.
    flushing_.swap(queued_);
    for (const SpriteDraw& draw : flushing_)
        RasterizeSprite(draw, buffer_);
    flushing_.clear();
}

PixelBuffer& RenderSurface::pixels() {
    Flush();
    return buffer_;
}

const PixelBuffer& RenderSurface::pixels() const {
    Flush();
    return buffer_;
}

PixelBuffer& RenderSurface::Overwrite() {
    queued_.clear();
    return buffer_;
}

void RenderSurface::Clear(const Color& c) {
    queued_.clear();
    buffer_.Fill(c);
}

void RenderSurface::ClearRect(int x0, int y0, int x1, int y1, const Color& c) {
    // On a 100 x 50 surface, (-5, 0, 100, 60) covers everything and becomes a Clear; (0, 0, 99,
    // 50) leaves a column, so earlier draws must land first.
    if (x0 <= 0 && y0 <= 0 && x1 >= width() && y1 >= height()) {
        Clear(c);
        return;
    }
    Flush();
    buffer_.FillRect(x0, y0, x1, y1, c);
}

void RenderSurface::Queue(const std::vector<SpriteDraw>& draws) {
    queued_.insert(queued_.end(), draws.begin(), draws.end());
}

}  // namespace engine
