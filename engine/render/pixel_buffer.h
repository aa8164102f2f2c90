#pragma once
// CPU pixel storage shared by textures, render targets and the screen.
//
// Pixels are addressed (x, y) with row 0 at the bottom. Storage follows the format:
// - RGBA32: four 8-bit channels. RGB24: three; alpha reads 1. R8: red only; reads (r, 0, 0, 1).
//   Alpha8: alpha only; reads (1, 1, 1, a). 8-bit channels store round(clamp01(v) * 255).
// - RGBAFloat: four unclamped floats.
// So writing and reading back converts a colour to what the format can hold.
//
// Storage is lazy per row: a fill marks every row as one value, and a row is written out only
// when one of its pixels is set (a camera clear of a full-size screen, or a small sprite on it,
// costs next to nothing); reads are the same either way.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/color.h"

namespace engine {

enum class TextureFormat { Alpha8, R8, RGB24, RGBA32, RGBAFloat };

std::string_view ToString(TextureFormat format);
// False for an unknown name (names as ToString writes them).
bool ParseTextureFormat(std::string_view name, TextureFormat& out);
// The colour as `format` stores it.
Color Quantize(const Color& c, TextureFormat format);

enum class SampleFilter { Nearest, Bilinear };

class PixelBuffer {
public:
    PixelBuffer() = default;
    // Filled with `fill` (as the format holds it). Sizes below 0 count as 0.
    PixelBuffer(int width, int height, TextureFormat format, Color fill = Color::Clear());

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // True while every pixel holds one value (no pixel written since the last fill).
    bool isUniform() const { return uniform_; }
    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Out-of-range reads clamp to the nearest edge pixel; out-of-range writes are ignored.
    Color Get(int x, int y) const;
    void Set(int x, int y, const Color& c);
    void Fill(const Color& c);
    // Fills the pixels with x in [x0, x1) and y in [y0, y1), clipped to the buffer.
    void FillRect(int x0, int y0, int x1, int y1, const Color& c);
    // New size and format; every pixel becomes `fill`.
    void Reset(int width, int height, TextureFormat format, Color fill = Color::Clear());

    // Sampling at normalised coordinates (0..1 across the buffer; texel centres at
    // (i + 0.5) / width), clamped to the edges. Nearest takes the texel under the point;
    // bilinear blends the four texels around it.
    Color Sample(float u, float v, SampleFilter filter) const;

    // Copies `source` onto this whole buffer, scaling to this size: the target pixel (x, y)
    // samples the source at ((x + 0.5) / width, (y + 0.5) / height). With Nearest that is the
    // source pixel (floor((x + 0.5) * sw / width), floor((y + 0.5) * sh / height)).
    void CopyScaled(const PixelBuffer& source, SampleFilter filter);

private:
    size_t BytesPerPixel() const;
    void MaterializeRow(int y);
    void MaterializeAll();
    Color Read(size_t index) const;
    void Write(size_t index, const Color& c);

    int width_ = 0;
    int height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool uniform_ = true;
    Color fill_ = Color::Clear();   // the value of every row not written out
    std::vector<uint8_t> row_out_;  // per row: 1 once written out since the last fill
    std::vector<uint8_t> bytes_;
    std::vector<float> floats_;
};

}  // namespace engine
