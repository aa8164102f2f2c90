/*
 * Sizes and clears the paired colour and depth buffers, which use the same index for a pixel, and
 * converts between float colours and stored bytes.
 */
#include "engine/display/framebuffer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

uint8_t ToByte(float v) {
    // Clamping first keeps the result within a byte; 0.5 gives 127.5, which rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

PixelRGBA ToPixel(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color ToColor(const PixelRGBA& p) {
    constexpr float k = 1.0f / 255.0f;
    return {p.r * k, p.g * k, p.b * k, p.a * k};
}

void Framebuffer::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    width_ = width;
    height_ = height;
    // Widened before multiplying, so that a large picture's pixel count does not overflow int.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    pixels_.assign(count, PixelRGBA{});
    depth_.assign(count, 0.0f);
}

void Framebuffer::Clear(int x0, int y0, int x1, int y1, const Color& color) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    // Leaves before an address is taken for a column outside the picture; an empty y range simply
    // never enters the loop.
    if (x0 >= x1) return;
    const PixelRGBA p = ToPixel(color);
    for (int y = y0; y < y1; ++y) {
        std::fill_n(&at(x0, y), x1 - x0, p);
        std::fill_n(&depthAt(x0, y), x1 - x0, 0.0f);
    }
}

void Framebuffer::ClearDepth(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y)
        std::fill_n(&depthAt(x0, y), x1 - x0, 0.0f);
}

}  // namespace engine
