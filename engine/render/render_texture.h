#pragma once
// Render targets, headless: a CPU colour buffer (and a recorded depth-buffer size; there is no
// depth test) that cameras render into, blits write, and ReadPixels reads.
//
// - The buffer is allocated by Create(), or by the first use; Release() frees it (IsCreated()
//   then reads false and the next use starts from transparent black).
// - RenderTexture::active() is the target ReadPixels reads from; none means the screen.
//   Graphics::Blit makes its destination active, like the device API it stands in for.
// - Temporary targets: GetTemporary hands out a released target of the same width, height,
//   depth bits and format when one is pooled (the most recently released first), else a new
//   one. Its contents are whatever was left in it. ReleaseTemporary returns it to the pool; a
//   pooled target unused for kTemporaryLifetimeFrames frames is destroyed at the end of a frame.
//   Releasing a target that is not a temporary in use logs an error and does nothing.
#include <string_view>

#include "engine/render/render_surface.h"
#include "engine/render/texture.h"

namespace engine {

enum class RenderTextureFormat { Default, ARGB32, ARGBHalf, ARGBFloat, R8 };

std::string_view ToString(RenderTextureFormat format);
bool ParseRenderTextureFormat(std::string_view name, RenderTextureFormat& out);
// The pixel storage of a render target format (Default and ARGB32 are 8-bit RGBA; the half and
// float formats keep unclamped floats).
TextureFormat StorageFormat(RenderTextureFormat format);

class RenderTexture final : public Texture {
public:
    static constexpr std::string_view kAssetType = "RenderTexture";
    static constexpr int kTemporaryLifetimeFrames = 15;

    // Throws std::invalid_argument for a size outside 1..16384 or a depth other than 0, 16, 24
    // or 32 bits.
    RenderTexture(int width, int height, int depth = 24,
                  RenderTextureFormat format = RenderTextureFormat::Default);
    // A target made at run time, owned by the world's render module until destroyed.
    static RenderTexture* New(int width, int height, int depth = 24,
                              RenderTextureFormat format = RenderTextureFormat::Default);

    std::string_view AssetType() const override { return kAssetType; }
    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    bool isTemporary() const { return temporary_; }

    bool IsCreated() const { return created_; }
    // Allocates the buffer (transparent black). True when it exists afterwards.
    bool Create();
    void Release();

    // The colour buffer (finished: queued draws rasterised), created on first use.
    PixelBuffer& colorBuffer();
    const PixelBuffer& gpuPixels() const override { return surface_.pixels(); }
    RenderSurface& surface();

    static RenderTexture* active();
    static void SetActive(RenderTexture* target);

    // Throws std::invalid_argument like the constructor.
    static RenderTexture* GetTemporary(int width, int height, int depth = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default);
    static void ReleaseTemporary(RenderTexture* target);

private:
    friend class RenderTexturePool;
    int depth_;
    RenderTextureFormat format_;
    bool created_ = false;
    bool temporary_ = false;
    RenderSurface surface_;
};

class Graphics {
public:
    // Copies `source` (its uploaded pixels) onto the whole of `destination` (the screen when
    // none), scaled to the destination's size and sampled with the source's filter mode: Point
    // takes the nearest source pixel (pixel_buffer.h gives the exact mapping), Bilinear and
    // Trilinear blend four, clamped at the edges. The destination becomes the active target.
    // A none source logs an error and does nothing.
    static void Blit(const Texture* source, RenderTexture* destination);
};

}  // namespace engine
