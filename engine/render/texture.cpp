/*
 * Implements textures that hold two sets of pixels: an editable CPU buffer and an uploaded
 * snapshot. The pixel setters, Fill and ReadPixels change only the CPU buffer, and Apply must
 * follow before the snapshot shows the change. Apply can also give up the CPU buffer, after which
 * pixel access logs an error and reads return a clear colour or an empty list. ReadPixels takes
 * its data from whichever target the render module reports as active, so that target has to be set
 * beforehand.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/base/log.h"
#include "engine/render/render_module.h"
#include "engine/render/render_texture.h"

namespace engine {
namespace {

constexpr int kMaxTextureSize = 16384;

// Counts the levels down to a single pixel, halving the longer side and rounding down: 256 x 64
// gives 9 levels, and 5 x 5 gives 3 (5, 2, 1).
int MipCount(int width, int height) {
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

int ValidatedSize(int value, std::string_view what) {
    if (value < 1 || value > kMaxTextureSize)
        throw std::invalid_argument("Texture " + std::string(what) + " " + std::to_string(value) +
                                    " is outside 1.." + std::to_string(kMaxTextureSize));
    return value;
}

}  // namespace

// The base class is initialised first, so a bad size throws before either pixel buffer is
// allocated.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mip_chain)
    : Texture(ValidatedSize(width, "width"), ValidatedSize(height, "height")),
      format_(format),
      mipmap_count_(mip_chain ? MipCount(width, height) : 1),
      cpu_(width, height, format),
      uploaded_(std::make_shared<const PixelBuffer>(width, height, format)) {}

Texture2D* Texture2D::New(int width, int height, TextureFormat format, bool mip_chain) {
    return Render::Module().Adopt(std::make_unique<Texture2D>(width, height, format, mip_chain));
}

bool Texture2D::CheckReadable(std::string_view operation) const {
    if (readable_) return true;
    Log::Error("Texture2D '" + name() + "' is not readable: " + std::string(operation) +
               " ignored");
    return false;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (!CheckReadable("GetPixel")) return Color::Clear();
    return cpu_.Get(x, y);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!CheckReadable("GetPixelBilinear")) return Color::Clear();
    return cpu_.Sample(u, v, SampleFilter::Bilinear);
}

std::vector<Color> Texture2D::GetPixels() const {
    return GetPixels(0, 0, width_, height_);
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int w, int h) const {
    if (!CheckReadable("GetPixels")) return {};
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_) {
        Log::Error("Texture2D '" + name() + "': GetPixels block outside the texture");
        return {};
    }
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            out.push_back(cpu_.Get(col, row));
    return out;
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (!CheckReadable("SetPixel")) return;
    cpu_.Set(x, y, color);
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    SetPixels(0, 0, width_, height_, colors);
}

void Texture2D::SetPixels(int x, int y, int w, int h, const std::vector<Color>& colors) {
    if (!CheckReadable("SetPixels")) return;
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_) {
        Log::Error("Texture2D '" + name() + "': SetPixels block outside the texture");
        return;
    }
    // The count must match exactly, since the loop below indexes colors without a check of its
    // own. Colours run along each row, starting at row y, in the same order GetPixels returns
    // them: for a 2 x 2 block at (3, 5), colors[2] lands on (3, 6).
    if (colors.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        Log::Error("Texture2D '" + name() + "': SetPixels got " + std::to_string(colors.size()) +
                   " colours for a " + std::to_string(w) + "x" + std::to_string(h) + " block");
        return;
    }
    size_t i = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col)
            cpu_.Set(col, row, colors[i++]);
}

void Texture2D::Fill(const Color& color) {
    if (!CheckReadable("Fill")) return;
    cpu_.Fill(color);
}

void Texture2D::Apply(bool /*update_mipmaps*/, bool make_no_longer_readable) {
    if (!readable_) {
        Log::Error("Texture2D '" + name() + "' is not readable: Apply has nothing to upload");
        return;
    }
    // A new buffer replaces the old one instead of overwriting it, so whoever still shares the
    // earlier snapshot keeps its pixels unchanged. The copy has to be taken before cpu_ is emptied
    // below.
    uploaded_ = std::make_shared<const PixelBuffer>(cpu_);
    if (make_no_longer_readable) {
        readable_ = false;
        cpu_ = PixelBuffer();
    }
}

void Texture2D::ReadPixels(const Rect& source, int dest_x, int dest_y,
                           bool /*recalculate_mipmaps*/) {
    if (!CheckReadable("ReadPixels")) return;
    const PixelBuffer& target = Render::Module().ActiveTargetPixels();
    // The origin is rounded down while the size goes to the nearest integer: x = 10.7 with width
    // 4.6 reads five columns, 10 to 14.
    const int sx = static_cast<int>(std::floor(source.x));
    const int sy = static_cast<int>(std::floor(source.y));
    const int sw = static_cast<int>(std::lround(source.width));
    const int sh = static_cast<int>(std::lround(source.height));
    // When the target is one colour throughout, a single fill replaces the per-pixel copy. That
    // holds only if the read covers this whole texture and both opposite corners of the source lie
    // inside the target; otherwise the fill would also colour pixels the loop would have left
    // alone.
    if (target.isUniform() && dest_x == 0 && dest_y == 0 && sw == width_ && sh == height_ &&
        target.InBounds(sx, sy) && target.InBounds(sx + sw - 1, sy + sh - 1)) {
        cpu_.Fill(target.Get(sx, sy));
        return;
    }
    bool clipped = false;
    for (int row = 0; row < sh; ++row) {
        for (int col = 0; col < sw; ++col) {
            const int from_x = sx + col, from_y = sy + row;
            const int to_x = dest_x + col, to_y = dest_y + row;
            // Each pixel is checked on both sides, so a partly outside rectangle still copies its
            // valid part. Texture pixels without a source keep their old value, and the flag
            // reduces the report to one error per call.
            if (!target.InBounds(from_x, from_y) || !cpu_.InBounds(to_x, to_y)) {
                clipped = true;
                continue;
            }
            cpu_.Set(to_x, to_y, target.Get(from_x, from_y));
        }
    }
    if (clipped)
        Log::Error("Texture2D '" + name() + "': ReadPixels rectangle reaches outside the " +
                   "render target or the texture; the outside part was skipped");
}

}  // namespace engine
