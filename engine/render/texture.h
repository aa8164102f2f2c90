#pragma once
// Textures, headless: real pixel data on the CPU, no graphics card.
//
// A Texture2D keeps two copies of its pixels:
// - the CPU copy, which GetPixel/SetPixel/GetPixels/SetPixels/ReadPixels use, and
// - the uploaded copy, which "graphics" work reads (Graphics::Blit, cameras drawing sprites,
//   material samples). Apply() uploads the CPU copy. So pixels set without Apply() are visible to
//   GetPixel but not to a blit, as on a real device.
// Pixel access: (x, y) with row 0 at the bottom; GetPixels/SetPixels run row by row from the
// bottom. Reads outside the texture clamp to the edge; writes outside it are ignored. Colours are
// converted to the format on write (pixel_buffer.h). A new texture is transparent black (opaque
// black for formats without alpha), already uploaded.
// A texture made non-readable (Apply(..., true), or "readable": false in its description) drops
// its CPU copy: pixel reads and writes then log an error and do nothing (reads give clear).
// Filter modes: Point samples the nearest texel; Bilinear and Trilinear blend four texels
// (there are no mipmap levels to blend across, so Trilinear equals Bilinear). Sampling clamps
// at the edges (there is no wrap mode). mipmapCount() reports the level count a device would
// allocate (1 without a mip chain); no level data exists.
// PNG encoding is not provided.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/asset.h"
#include "engine/render/pixel_buffer.h"
#include "engine/render/rect.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };

class Texture : public Asset {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filter_mode_; }
    void SetFilterMode(FilterMode mode) { filter_mode_ = mode; }
    SampleFilter sampleFilter() const {
        return filter_mode_ == FilterMode::Point ? SampleFilter::Nearest : SampleFilter::Bilinear;
    }
    // The pixels graphics work sees (uploaded pixels of a Texture2D, a render target's buffer).
    virtual const PixelBuffer& gpuPixels() const = 0;
    // Samples gpuPixels() with this texture's filter at normalised (u, v).
    Color SampleGpu(float u, float v) const { return gpuPixels().Sample(u, v, sampleFilter()); }

protected:
    Texture(int width, int height) : width_(width), height_(height) {}
    int width_;
    int height_;
    FilterMode filter_mode_ = FilterMode::Bilinear;
};

class Texture2D final : public Texture {
public:
    static constexpr std::string_view kAssetType = "Texture2D";

    // Throws std::invalid_argument for a size outside 1..16384.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
              bool mip_chain = true);
    // A texture made at run time, owned by the world's render module until it is destroyed
    // (engine::Destroy / DestroyImmediate); its memory goes at the end of that frame.
    static Texture2D* New(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                          bool mip_chain = true);

    std::string_view AssetType() const override { return kAssetType; }
    TextureFormat format() const { return format_; }
    int mipmapCount() const { return mipmap_count_; }
    bool isReadable() const { return readable_; }

    Color GetPixel(int x, int y) const;
    // Bilinear sample of the CPU copy at normalised (u, v), whatever the filter mode.
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color> GetPixels() const;
    // The block of w x h pixels from (x, y); an error and an empty list when it does not fit.
    std::vector<Color> GetPixels(int x, int y, int w, int h) const;
    void SetPixel(int x, int y, const Color& color);
    // `colors` must hold width x height pixels, bottom row first; otherwise an error is logged
    // and nothing is written.
    void SetPixels(const std::vector<Color>& colors);
    void SetPixels(int x, int y, int w, int h, const std::vector<Color>& colors);
    // Fills every pixel of the CPU copy (not yet uploaded).
    void Fill(const Color& color);

    // Uploads the CPU copy; with make_no_longer_readable the CPU copy is dropped afterwards.
    void Apply(bool update_mipmaps = true, bool make_no_longer_readable = false);
    // Copies the `source` rectangle (pixels, bottom-left origin) of the active render target
    // (RenderTexture::active(), or the screen when none) into the CPU copy at (dest_x, dest_y).
    // Parts outside the target or this texture are skipped with one error line. Not uploaded.
    void ReadPixels(const Rect& source, int dest_x, int dest_y, bool recalculate_mipmaps = true);

    const PixelBuffer& gpuPixels() const override { return *uploaded_; }
    // The uploaded pixels as an immutable snapshot (a later Apply makes a new one).
    std::shared_ptr<const PixelBuffer> uploadedSnapshot() const { return uploaded_; }
    const PixelBuffer& cpuPixels() const { return cpu_; }

private:
    bool CheckReadable(std::string_view operation) const;

    TextureFormat format_;
    int mipmap_count_ = 1;
    bool readable_ = true;
    PixelBuffer cpu_;
    std::shared_ptr<const PixelBuffer> uploaded_;
};

}  // namespace engine
