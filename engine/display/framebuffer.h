#pragma once
// The picture the front end draws: 8-bit RGBA pixels stored top row first (as windows and PNG
// files hold them) and a depth value per pixel for the 3D pass. Drawing code addresses pixels
// (x, y) from the bottom-left corner, like the engine's screen; row y is stored at
// height - 1 - y. Depth values grow towards the viewer (0 is infinitely far), so a nearer
// surface has the larger value.
#include <cstdint>
#include <vector>

#include "engine/render/color.h"

namespace engine {

struct PixelRGBA {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const PixelRGBA&, const PixelRGBA&) = default;
};

// A colour as 8-bit channels: round(clamp01(v) * 255).
PixelRGBA ToPixel(const Color& c);
Color ToColor(const PixelRGBA& p);

class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height) { Resize(width, height); }

    // New size, every pixel transparent black and every depth 0; memory is kept when the size
    // does not change. Sizes below 0 count as 0.
    void Resize(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    PixelRGBA& at(int x, int y) { return pixels_[Index(x, y)]; }
    const PixelRGBA& at(int x, int y) const { return pixels_[Index(x, y)]; }
    float& depthAt(int x, int y) { return depth_[Index(x, y)]; }

    // Fills x0 <= x < x1, y0 <= y < y1 (clipped) with the colour, and the depth with 0.
    void Clear(int x0, int y0, int x1, int y1, const Color& color);
    void ClearDepth(int x0, int y0, int x1, int y1);
    void Clear(const Color& color) { Clear(0, 0, width_, height_, color); }

    // The pixels, top row first, 4 bytes each (r, g, b, a).
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels_.data()); }
    size_t byteCount() const { return pixels_.size() * 4; }

private:
    size_t Index(int x, int y) const {
        return static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) +
               static_cast<size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<PixelRGBA> pixels_;
    std::vector<float> depth_;
};

static_assert(sizeof(PixelRGBA) == 4);

}  // namespace engine
