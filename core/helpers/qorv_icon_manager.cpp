/*
 * Makes and caches small icon textures, and builds turned or scaled copies of existing ones. The
 * icon getters look in the current world's IconStatics first and create or load a texture only
 * when there is no live entry. Rotate and ResizeTexture work on the CPU: they copy the source into
 * SourcePixels, fill a vector by asking for each output pixel which source pixels it shows, and
 * turn that vector into a texture with NewTexture. Resize instead draws through a temporary render
 * target and reads the result back.
 */
#include "core/helpers/qorv_icon_manager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/world.h"
#include "engine/data/resources.h"
#include "engine/render/render_texture.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities {
namespace {

using engine::Color;
using engine::Texture2D;

using IconKey = std::tuple<float, float, float, float, int, int>;

struct IconStatics {
    // The transparent comparator lets GetIconAtPath search with a string_view, without building a
    // string for each lookup.
    std::map<std::string, engine::Ref<engine::Texture>, std::less<>> Icons;
    std::map<IconKey, engine::Ref<Texture2D>> ColorIcons;
};

// Fetched anew on each call, so the caches are those of the world that is current at that moment.
IconStatics& Statics() {
    return engine::World::Current().Statics<IconStatics>();
}

double Radians(float degrees) {
    return static_cast<double>(degrees) / 180.0 * std::numbers::pi;
}

// Must run before SourcePixels is built, since that dereferences the texture and reads its pixels.
// The operation name only serves the error message.
void CheckReadable(const Texture2D* texture, const char* operation) {
    if (!texture) throw std::invalid_argument(std::string(operation) + ": no texture");
    if (!texture->isReadable())
        throw std::invalid_argument(std::string(operation) + ": texture '" + texture->name() +
                                    "' is not readable");
}

// Expects width * height pixels, row by row from the bottom. Apply comes after SetPixels, because
// it is what makes the written pixels take effect.
Texture2D* NewTexture(int width, int height, const std::vector<Color>& pixels) {
    Texture2D* texture = Texture2D::New(width, height, engine::TextureFormat::RGBA32, false);
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

// Source pixels, bottom row first, read with coordinates clamped to the image.
class SourcePixels {
public:
    // Copies the pixels out once, so the sampling loops read a plain vector instead of calling the
    // texture for each sample.
    explicit SourcePixels(const Texture2D& texture)
        : width_(texture.width()), height_(texture.height()), pixels_(texture.GetPixels()) {}

    int width() const { return width_; }
    int height() const { return height_; }
    // Needs an image of at least 1 x 1, as the clamp range would otherwise be reversed. In an
    // image 4 wide, x = 4 reads column 3 and x = -1 reads column 0.
    const Color& At(int x, int y) const {
        x = std::clamp(x, 0, width_ - 1);
        y = std::clamp(y, 0, height_ - 1);
        return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) +
                       static_cast<size_t>(x)];
    }

private:
    int width_;
    int height_;
    std::vector<Color> pixels_;
};

// nearbyint follows the current floating-point rounding mode, which by default sends ties to even;
// std::round would turn 2.5 into 3.
int RoundHalfEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

Color SampleNearest(const SourcePixels& src, float cx, float cy) {
    return src.At(RoundHalfEven(cx), RoundHalfEven(cy));
}

// With cx = 1.25 the columns are 1 and 2 and fx is 0.25, so column 1 weighs three quarters. On a
// whole coordinate floor and ceil agree, and both samples are the same pixel.
Color SampleBilinear(const SourcePixels& src, float cx, float cy) {
    const int x0 = static_cast<int>(std::floor(cx));
    const int x1 = static_cast<int>(std::ceil(cx));
    const int y0 = static_cast<int>(std::floor(cy));
    const int y1 = static_cast<int>(std::ceil(cy));
    const float fx = std::clamp(cx - std::floor(cx), 0.0f, 1.0f);
    const float fy = std::clamp(cy - std::floor(cy), 0.0f, 1.0f);
    const Color bottom = engine::Lerp(src.At(x0, y0), src.At(x1, y0), fx);
    const Color top = engine::Lerp(src.At(x0, y1), src.At(x1, y1), fx);
    return engine::Lerp(bottom, top, fy);
}

// Half-open ranges, cut to the image so that edge pixels are not counted twice. With cx = 2 and hx
// = 1, x runs over columns 1 and 2.
Color SampleAverage(const SourcePixels& src, float cx, float cy, float hx, float hy) {
    const int x_begin = std::max(static_cast<int>(std::floor(cx - hx)), 0);
    const int x_end = std::min(static_cast<int>(std::ceil(cx + hx)), src.width());
    const int y_begin = std::max(static_cast<int>(std::floor(cy - hy)), 0);
    const int y_end = std::min(static_cast<int>(std::ceil(cy + hy)), src.height());
    Color sum(0, 0, 0, 0);
    int count = 0;
    for (int y = y_begin; y < y_end; ++y)
        for (int x = x_begin; x < x_end; ++x) {
            sum = sum + src.At(x, y);
            ++count;
        }
    // An empty range gives transparent black rather than a division by zero.
    return count > 0 ? sum * (1.0f / static_cast<float>(count)) : Color::Clear();
}

}  // namespace

Texture2D* QorvIconManager::GetIcon(const Color& color, int width, int height) {
    auto& icons = Statics().ColorIcons;
    const IconKey key{color.r, color.g, color.b, color.a, width, height};
    auto it = icons.find(key);
    // An entry can outlive its texture; the second test catches that, and the assignment further
    // down then replaces the dead reference.
    if (it != icons.end() && it->second) return it->second.get();
    Texture2D* texture = Texture2D::New(width, height, engine::TextureFormat::RGBA32, false);
    texture->Fill(color);
    texture->Apply();
    icons[key] = texture;
    return texture;
}

Texture2D* QorvIconManager::GetIconFromHtmlColorString(std::string_view text) {
    return GetIconFromHtmlColorString(text, Color::Black());
}

Texture2D* QorvIconManager::GetIconFromHtmlColorString(std::string_view text,
                                                       const Color& fallback) {
    // Goes through the GetIcon cache, so different texts that parse to the same colour share one 1
    // x 1 texture.
    return GetIcon(GetColorFromHtml(text, fallback), 1, 1);
}

Color QorvIconManager::GetColorFromHtml(std::string_view text) {
    return GetColorFromHtml(text, Color::Black());
}

Color QorvIconManager::GetColorFromHtml(std::string_view text, const Color& fallback) {
    Color parsed;
    return engine::ColorUtility::TryParseHtmlString(text, parsed) ? parsed : fallback;
}

engine::Texture* QorvIconManager::GetIconAtPath(std::string_view path) {
    auto& icons = Statics().Icons;
    auto it = icons.find(path);
    if (it != icons.end() && it->second) return it->second.get();
    // The cast gives null both for a failed load and for an asset of another type, so one test
    // covers the two cases.
    engine::Texture* texture = dynamic_cast<engine::Texture*>(engine::Resources::Load(path));
    if (!texture) texture = Texture2D::New(1, 1, engine::TextureFormat::RGBA32, false);
    icons.insert_or_assign(std::string(path), engine::Ref<engine::Texture>(texture));
    return texture;
}

Texture2D* QorvIconManager::Rotate(const Texture2D* texture, float angle) {
    CheckReadable(texture, "Rotate");
    const SourcePixels src(*texture);
    const int w = src.width();
    const int h = src.height();
    const double cos = std::cos(Radians(angle));
    const double sin = std::sin(Radians(angle));
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    // Starts out transparent, so the pixels skipped in the loop need no write of their own.
    std::vector<Color> out(static_cast<size_t>(w) * static_cast<size_t>(h), Color::Clear());
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // The output centre turned back by the angle lands on the source pixel it shows.
            const double dx = i + 0.5 - cx;
            const double dy = j + 0.5 - cy;
            // Turning backwards from each output pixel leaves no holes, which moving source pixels
            // forward could. In a 2 x 2 image at 90 degrees, output (0, 0) has dx = dy = -0.5 and
            // reads source (0, 1): the top left pixel moves to the bottom left.
            const double sx = std::floor(cx + dx * cos + dy * sin);
            const double sy = std::floor(cy - dx * sin + dy * cos);
            // Has to come before At, whose clamping would otherwise smear the border pixels into
            // the empty corners.
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
            out[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)] =
                src.At(static_cast<int>(sx), static_cast<int>(sy));
        }
    return NewTexture(w, h, out);
}

Texture2D* QorvIconManager::ResizeTexture(const Texture2D* source, ImageFilterMode mode,
                                          float scale) {
    CheckReadable(source, "ResizeTexture");
    const SourcePixels src(*source);
    const float sw = static_cast<float>(src.width());
    const float sh = static_cast<float>(src.height());
    const float w_exact = sw * scale;
    const float h_exact = sh * scale;
    // The finite tests come first because converting an infinity or NaN to int is undefined.
    if (!std::isfinite(w_exact) || !std::isfinite(h_exact) || RoundHalfEven(w_exact) < 1 ||
        RoundHalfEven(h_exact) < 1)
        throw std::invalid_argument("ResizeTexture: scale " + std::to_string(scale) +
                                    " gives an empty texture");
    const int W = RoundHalfEven(w_exact);
    const int H = RoundHalfEven(h_exact);
    // Half the size of a target pixel, measured in source pixels: 4 columns shrunk to 2 give hx =
    // 1. Only Average uses it.
    const float hx = sw / static_cast<float>(W) / 2.0f;
    const float hy = sh / static_cast<float>(H) / 2.0f;

    std::vector<Color> out(static_cast<size_t>(W) * static_cast<size_t>(H), Color::Clear());
    for (size_t i = 0; i < out.size(); ++i) {
        const int tx = static_cast<int>(i % static_cast<size_t>(W));
        const int ty = static_cast<int>(i / static_cast<size_t>(W));
        // Maps the pixel's lower left corner, not its centre: with sw = 4 and W = 2, tx = 0 and 1
        // give cx = 0 and 2.
        const float cx = static_cast<float>(tx) / static_cast<float>(W) * sw;
        const float cy = static_cast<float>(ty) / static_cast<float>(H) * sh;
        switch (mode) {
            case ImageFilterMode::Nearest: out[i] = SampleNearest(src, cx, cy); break;
            case ImageFilterMode::Biliner: out[i] = SampleBilinear(src, cx, cy); break;
            case ImageFilterMode::Average: out[i] = SampleAverage(src, cx, cy, hx, hy); break;
        }
    }
    return NewTexture(W, H, out);
}

Texture2D* QorvIconManager::Resize(engine::Texture* source, int newWidth, int newHeight) {
    if (!source) throw std::invalid_argument("Resize: no texture");
    if (newWidth < 1 || newHeight < 1)
        throw std::invalid_argument("Resize: size " + std::to_string(newWidth) + " x " +
                                    std::to_string(newHeight) + " is empty");
    source->SetFilterMode(engine::FilterMode::Point);
    // Remembered so that the caller's render target can be put back at the end.
    engine::RenderTexture* previous = engine::RenderTexture::active();
    engine::RenderTexture* target = engine::RenderTexture::GetTemporary(newWidth, newHeight);
    target->SetFilterMode(engine::FilterMode::Point);
    engine::RenderTexture::SetActive(target);
    engine::Graphics::Blit(source, target);

    Texture2D* result = Texture2D::New(newWidth, newHeight, engine::TextureFormat::RGBA32, false);
    // Reads from the active render target, so the target must stay active from the blit until
    // here.
    result->ReadPixels(
        engine::Rect(0, 0, static_cast<float>(newWidth), static_cast<float>(newHeight)), 0, 0);
    result->Apply();
    // Restored before the release, so the temporary target is no longer active when it is given
    // back.
    engine::RenderTexture::SetActive(previous);
    engine::RenderTexture::ReleaseTemporary(target);
    return result;
}

// Pass the unturned x and y to both rot_x and rot_y; feeding one result into the other call gives
// a wrong point. At 90 degrees (1, 0) becomes (0, 1), up to rounding.
float QorvIconManager::rot_x(float angle, float x, float y) {
    const double r = Radians(angle);
    return static_cast<float>(x * std::cos(r) - y * std::sin(r));
}

float QorvIconManager::rot_y(float angle, float x, float y) {
    const double r = Radians(angle);
    return static_cast<float>(x * std::sin(r) + y * std::cos(r));
}

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
