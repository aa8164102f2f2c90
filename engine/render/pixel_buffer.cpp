/*
 * Stores pixels in one of several formats and delays writing rows out for as long as it can. A
 * fill records one quantised colour and marks the rows as not written; MaterializeRow later
 * expands that colour into real storage for a row about to be changed. Read and Write work on raw
 * pixel indices and expect the row to be written out already, so Get tests the row's flag first
 * and the writing methods materialise first. Sampling and scaling are built on Get, so they see
 * the same colours either way.
 */
#include "engine/render/pixel_buffer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

uint8_t ToByte(float v) {
    // The clamp keeps the rounded value within 0..255 before the cast. For example 0.5 gives
    // 127.5, which rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
float FromByte(uint8_t b) {
    return static_cast<float>(b) / 255.0f;
}
// The value after one trip through 8 bits: 0.5 comes back as 128/255, about 0.502.
float Q(float v) {
    return FromByte(ToByte(v));
}

// Must stay in the order of the TextureFormat enumerators, since ToString and ParseTextureFormat
// convert between index and enumerator by cast.
constexpr std::array<std::string_view, 5> kFormatNames{"Alpha8", "R8", "RGB24", "RGBA32",
                                                       "RGBAFloat"};

}  // namespace

std::string_view ToString(TextureFormat format) {
    return kFormatNames[static_cast<size_t>(format)];
}

bool ParseTextureFormat(std::string_view name, TextureFormat& out) {
    for (size_t i = 0; i < kFormatNames.size(); ++i) {
        if (kFormatNames[i] == name) {
            out = static_cast<TextureFormat>(i);
            return true;
        }
    }
    return false;
}

// Has to agree with a Write followed by a Read in the same format; otherwise a filled pixel would
// change colour when its row is written out.
Color Quantize(const Color& c, TextureFormat format) {
    switch (format) {
        case TextureFormat::Alpha8: return {1, 1, 1, Q(c.a)};
        case TextureFormat::R8: return {Q(c.r), 0, 0, 1};
        case TextureFormat::RGB24: return {Q(c.r), Q(c.g), Q(c.b), 1};
        case TextureFormat::RGBA32: return {Q(c.r), Q(c.g), Q(c.b), Q(c.a)};
        case TextureFormat::RGBAFloat: return c;
    }
    return c;
}

PixelBuffer::PixelBuffer(int width, int height, TextureFormat format, Color fill) {
    Reset(width, height, format, fill);
}

void PixelBuffer::Reset(int width, int height, TextureFormat format, Color fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    format_ = format;
    bytes_.clear();
    // clear() alone keeps the capacity; this asks for the old storage to be released, and new
    // storage is allocated when a row is first written.
    bytes_.shrink_to_fit();
    floats_.clear();
    floats_.shrink_to_fit();
    row_out_.assign(static_cast<size_t>(height_), 0);
    uniform_ = true;
    fill_ = Quantize(fill, format_);
}

size_t PixelBuffer::BytesPerPixel() const {
    switch (format_) {
        case TextureFormat::Alpha8:
        case TextureFormat::R8: return 1;
        case TextureFormat::RGB24: return 3;
        case TextureFormat::RGBA32: return 4;
        // Float pixels live in floats_, not bytes_, so MaterializeRow uses 4 floats per pixel
        // instead of this value.
        case TextureFormat::RGBAFloat: return 0;
    }
    return 4;
}

void PixelBuffer::MaterializeRow(int y) {
    if (row_out_[static_cast<size_t>(y)]) return;
    const size_t w = static_cast<size_t>(width_);
    const size_t count = w * static_cast<size_t>(height_);
    const bool floats = format_ == TextureFormat::RGBAFloat;
    const size_t per_pixel = floats ? 4 : BytesPerPixel();
    // The first row written allocates storage for the whole buffer. Other rows hold no valid
    // pixels yet, and their zero flags keep Get from reading them. Fill keeps the storage, so
    // later rows reuse it.
    if (floats ? floats_.size() != count * 4 : bytes_.size() != count * per_pixel) {
        if (floats) {
            floats_.resize(count * 4);
        } else {
            bytes_.resize(count * per_pixel);
        }
    }
    // Write the row's first pixel, then double the written part across the row.
    const size_t first = static_cast<size_t>(y) * w;
    Write(first, fill_);
    auto spread = [&](auto& values) {
        const size_t begin = first * per_pixel, end = begin + w * per_pixel;
        // Copies never overlap because n is at most the part already filled. A row of five RGBA32
        // pixels grows from 4 bytes to 8, 16 and then 20, the last copy cut to the 4 bytes that
        // remain.
        for (size_t filled = per_pixel; begin + filled < end;) {
            const size_t n = std::min(filled, end - begin - filled);
            std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(begin), n,
                        values.begin() + static_cast<std::ptrdiff_t>(begin + filled));
            filled += n;
        }
    };
    if (floats) {
        spread(floats_);
    } else {
        spread(bytes_);
    }
    row_out_[static_cast<size_t>(y)] = 1;
    // Cleared even if the pixel written next has the fill colour; isUniform does not compare
    // pixels.
    uniform_ = false;
}

void PixelBuffer::MaterializeAll() {
    for (int y = 0; y < height_; ++y)
        MaterializeRow(y);
}

Color PixelBuffer::Read(size_t i) const {
    switch (format_) {
        case TextureFormat::Alpha8: return {1, 1, 1, FromByte(bytes_[i])};
        case TextureFormat::R8: return {FromByte(bytes_[i]), 0, 0, 1};
        case TextureFormat::RGB24:
            return {FromByte(bytes_[3 * i]), FromByte(bytes_[3 * i + 1]),
                    FromByte(bytes_[3 * i + 2]), 1};
        case TextureFormat::RGBA32:
            return {FromByte(bytes_[4 * i]), FromByte(bytes_[4 * i + 1]),
                    FromByte(bytes_[4 * i + 2]), FromByte(bytes_[4 * i + 3])};
        case TextureFormat::RGBAFloat:
            return {floats_[4 * i], floats_[4 * i + 1], floats_[4 * i + 2], floats_[4 * i + 3]};
    }
    return {};
}

void PixelBuffer::Write(size_t i, const Color& c) {
    switch (format_) {
        case TextureFormat::Alpha8: bytes_[i] = ToByte(c.a); break;
        case TextureFormat::R8: bytes_[i] = ToByte(c.r); break;
        case TextureFormat::RGB24:
            bytes_[3 * i] = ToByte(c.r);
            bytes_[3 * i + 1] = ToByte(c.g);
            bytes_[3 * i + 2] = ToByte(c.b);
            break;
        case TextureFormat::RGBA32:
            bytes_[4 * i] = ToByte(c.r);
            bytes_[4 * i + 1] = ToByte(c.g);
            bytes_[4 * i + 2] = ToByte(c.b);
            bytes_[4 * i + 3] = ToByte(c.a);
            break;
        case TextureFormat::RGBAFloat:
            floats_[4 * i] = c.r;
            floats_[4 * i + 1] = c.g;
            floats_[4 * i + 2] = c.b;
            floats_[4 * i + 3] = c.a;
            break;
    }
}

Color PixelBuffer::Get(int x, int y) const {
    // Must come before the clamps, whose upper bound would be -1 for an empty buffer.
    if (empty()) return Color::Clear();
    if (uniform_) return fill_;
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    if (!row_out_[static_cast<size_t>(y)]) return fill_;
    return Read(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x));
}

void PixelBuffer::Set(int x, int y, const Color& c) {
    // Also protects MaterializeRow, which indexes row_out_ by y without a check.
    if (!InBounds(x, y)) return;
    MaterializeRow(y);
    Write(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x), c);
}

// Touches the row flags and not the pixels, so the cost grows with the height alone.
void PixelBuffer::Fill(const Color& c) {
    std::fill(row_out_.begin(), row_out_.end(), 0);
    uniform_ = true;
    fill_ = Quantize(c, format_);
}

void PixelBuffer::FillRect(int x0, int y0, int x1, int y1, const Color& c) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) return;
    // Covering the whole buffer goes through Fill, which writes no pixels and makes the buffer
    // uniform again.
    if (x0 == 0 && y0 == 0 && x1 == width_ && y1 == height_) {
        Fill(c);
        return;
    }
    for (int y = y0; y < y1; ++y) {
        MaterializeRow(y);
        for (int x = x0; x < x1; ++x)
            Write(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x), c);
    }
}

Color PixelBuffer::Sample(float u, float v, SampleFilter filter) const {
    if (empty()) return Color::Clear();
    if (uniform_) return fill_;
    const float fx = u * static_cast<float>(width_);
    const float fy = v * static_cast<float>(height_);
    if (filter == SampleFilter::Nearest)
        return Get(static_cast<int>(std::floor(fx)), static_cast<int>(std::floor(fy)));
    // Shifts by half a texel so that whole numbers fall on texel centres. With width 2, u = 0.5
    // gives px 0.5, an even blend of texels 0 and 1; u = 0 gives x0 = -1, which Get clamps to
    // texel 0.
    const float px = fx - 0.5f;
    const float py = fy - 0.5f;
    const int x0 = static_cast<int>(std::floor(px));
    const int y0 = static_cast<int>(std::floor(py));
    const float tx = px - static_cast<float>(x0);
    const float ty = py - static_cast<float>(y0);
    const Color bottom = Lerp(Get(x0, y0), Get(x0 + 1, y0), tx);
    const Color top = Lerp(Get(x0, y0 + 1), Get(x0 + 1, y0 + 1), tx);
    return Lerp(bottom, top, ty);
}

void PixelBuffer::CopyScaled(const PixelBuffer& source, SampleFilter filter) {
    if (empty()) return;
    // One colour needs no scaling, and filling keeps this buffer's rows unwritten. An empty source
    // yields the clear colour.
    if (source.isUniform() || source.empty()) {
        Fill(source.Get(0, 0));
        return;
    }
    // The loops below call Write directly, which needs the rows to be written out first.
    MaterializeAll();
    if (filter == SampleFilter::Nearest) {
        // Integer form of floor((x + 0.5) * sw / width), exact for every size.
        const int64_t sw = source.width(), sh = source.height();
        for (int y = 0; y < height_; ++y) {
            // Doubling both sides removes the half, and 64 bits keep the product from overflowing.
            // Scaling 4 rows to 2 picks source rows 1 and 3.
            const int sy = static_cast<int>((2 * int64_t{y} + 1) * sh / (2 * int64_t{height_}));
            for (int x = 0; x < width_; ++x) {
                const int sx = static_cast<int>((2 * int64_t{x} + 1) * sw / (2 * int64_t{width_}));
                Write(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x),
                      source.Get(sx, sy));
            }
        }
        return;
    }
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    for (int y = 0; y < height_; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / h;
        for (int x = 0; x < width_; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / w;
            Write(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x),
                  source.Sample(u, v, filter));
        }
    }
}

}  // namespace engine
