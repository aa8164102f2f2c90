/*
 * Implements render targets: checked construction, storage, the active target, temporaries and
 * Graphics::Blit. Pixel access goes from colorBuffer() through surface(), which calls Create(), so
 * a released target becomes usable again on its next access. The active target and the pool of
 * temporaries belong to the RenderModule, and the static functions here forward to it.
 */
#include "engine/render/render_texture.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/base/log.h"
#include "engine/render/render_module.h"

namespace engine {
namespace {

// Indexed by the enum's numeric value in both directions, so the order must match
// RenderTextureFormat; a new format needs its name at the same position.
constexpr std::array<std::string_view, 5> kFormatNames{"Default", "ARGB32", "ARGBHalf", "ARGBFloat",
                                                       "R8"};

// Returns the value so that the check can sit in the constructor's initialiser list. Both ends are
// allowed: 1 and 16384 pass, 0 and 16385 throw.
int CheckedSize(int value, std::string_view what) {
    if (value < 1 || value > 16384)
        throw std::invalid_argument("RenderTexture " + std::string(what) + " " +
                                    std::to_string(value) + " is outside 1..16384");
    return value;
}

int CheckedDepth(int depth) {
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32)
        throw std::invalid_argument("RenderTexture depth " + std::to_string(depth) +
                                    " is not 0, 16, 24 or 32 bits");
    return depth;
}

}  // namespace

std::string_view ToString(RenderTextureFormat format) {
    return kFormatNames[static_cast<size_t>(format)];
}

bool ParseRenderTextureFormat(std::string_view name, RenderTextureFormat& out) {
    for (size_t i = 0; i < kFormatNames.size(); ++i) {
        if (kFormatNames[i] == name) {
            out = static_cast<RenderTextureFormat>(i);
            return true;
        }
    }
    return false;
}

// Several formats share one storage: ARGBHalf is held in the same RGBAFloat pixels as ARGBFloat.
// The last return serves values outside the enumerators.
TextureFormat StorageFormat(RenderTextureFormat format) {
    switch (format) {
        case RenderTextureFormat::Default:
        case RenderTextureFormat::ARGB32: return TextureFormat::RGBA32;
        case RenderTextureFormat::ARGBHalf:
        case RenderTextureFormat::ARGBFloat: return TextureFormat::RGBAFloat;
        case RenderTextureFormat::R8: return TextureFormat::R8;
    }
    return TextureFormat::RGBA32;
}

// The Texture base is initialised first, so a bad size throws before surface_ is given the
// unchecked width and height.
RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture(CheckedSize(width, "width"), CheckedSize(height, "height")),
      depth_(CheckedDepth(depth)),
      format_(format),
      surface_(width, height, StorageFormat(format), Color::Clear()) {}

RenderTexture* RenderTexture::New(int width, int height, int depth, RenderTextureFormat format) {
    return Render::Module().Adopt(std::make_unique<RenderTexture>(width, height, depth, format));
}

// Resets only when the target is not created, so repeated calls keep its pixels and queued draws.
bool RenderTexture::Create() {
    if (!created_) {
        surface_.Reset(width_, height_, StorageFormat(format_), Color::Clear());
        created_ = true;
    }
    return true;
}

void RenderTexture::Release() {
    surface_.Reset(width_, height_, StorageFormat(format_), Color::Clear());
    created_ = false;
}

PixelBuffer& RenderTexture::colorBuffer() {
    return surface().pixels();
}

RenderSurface& RenderTexture::surface() {
    Create();
    return surface_;
}

RenderTexture* RenderTexture::active() {
    return Render::Module().activeTarget();
}

void RenderTexture::SetActive(RenderTexture* target) {
    Render::Module().SetActiveTarget(target);
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth,
                                           RenderTextureFormat format) {
    // Checked before the pool is asked, so bad arguments throw std::invalid_argument whether or
    // not the pool has targets to reuse.
    CheckedSize(width, "width");
    CheckedSize(height, "height");
    CheckedDepth(depth);
    return Render::Module().temporaries().Get(width, height, depth, format);
}

void RenderTexture::ReleaseTemporary(RenderTexture* target) {
    Render::Module().temporaries().Release(target);
}

// A null destination means the screen. If the source is none, the active target stays as it was;
// otherwise the destination becomes active, even when nothing was copied.
void Graphics::Blit(const Texture* source, RenderTexture* destination) {
    if (!source || !source->IsAlive()) {
        Log::Error("Graphics::Blit: the source texture is none");
        return;
    }
    RenderModule& module = Render::Module();
    // Blitting a target onto itself skips the copy, because Overwrite() would drop its queued
    // draws and the scaling would read the buffer it is writing.
    if (source != destination) {
        RenderSurface& surface = destination ? destination->surface() : module.screenSurface();
        const PixelBuffer& from = source->gpuPixels();
        surface.Overwrite().CopyScaled(from, source->sampleFilter());
    }
    module.SetActiveTarget(destination);
}

}  // namespace engine
