/*
 * Turns strings into coverage masks and caches them by the caller's key. Mask compares the request
 * with the stored entry and calls Render only on a difference; Render gets a font from FontOfSize
 * and copies out the glyphs' alpha. Fonts are cached apart from masks, by pixel size. The owner
 * has to call Sweep with the same frame counter it gives to Mask, or old entries pile up.
 */
#include "engine/display/text_renderer.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/base/log.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
constexpr size_t kMaxFontSizes = 32;

}  // namespace

TextRenderer::TextRenderer(std::string font_file) : font_file_(std::move(font_file)) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("Text: the font library did not start: ") + TTF_GetError() +
                   "; texts are not drawn");
        font_failed_ = true;
        return;
    }
    initialised_ = true;
}

TextRenderer::~TextRenderer() {
    // Fonts must be closed before TTF_Quit shuts the library down, and TTF_Quit has to pair with a
    // successful TTF_Init.
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(font);
    if (initialised_) TTF_Quit();
}

TTF_Font* TextRenderer::FontOfSize(int pixel_size) {
    // One failure is final: later calls return here, so the error is not logged for each text.
    if (font_failed_) return nullptr;
    if (auto it = fonts_.find(pixel_size); it != fonts_.end()) return it->second;
    if (fonts_.size() >= kMaxFontSizes) {
        // The map is ordered by size, so the smallest size goes, not the oldest. Finished masks
        // hold no font, so they stay usable.
        TTF_CloseFont(fonts_.begin()->second);
        fonts_.erase(fonts_.begin());
    }
    TTF_Font* font = TTF_OpenFont(font_file_.c_str(), pixel_size);
    if (!font) {
        Log::Error("Text: cannot open the font " + font_file_ + ": " + TTF_GetError() +
                   "; texts are not drawn");
        font_failed_ = true;
        return nullptr;
    }
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    fonts_.emplace(pixel_size, font);
    return font;
}

void TextRenderer::Render(Entry& entry) {
    // Emptied first, so each early return below leaves an empty mask. The entry still remembers
    // its inputs, so a failed text is not tried again until they change.
    entry.mask = TextMask{};
    ++render_count_;
    const std::string plain = entry.rich ? StripRichTextTags(entry.text) : entry.text;
    if (plain.empty()) return;
    TTF_Font* font = FontOfSize(entry.size);
    // Drawn in white because only alpha is kept; the colour comes in when the mask is blended.
    if (!font) return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(
        font, plain.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(entry.wrap));
    if (!rendered) return;  // nothing to show (only blanks, or glyphs the font lacks)
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return;
    TextMask& mask = entry.mask;
    mask.width = surface->w;
    mask.height = surface->h;
    mask.coverage.resize(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
    SDL_LockSurface(surface);
    for (int y = 0; y < mask.height; ++y) {
        // Rows are stepped by pitch, as SDL may pad them beyond width * 4 bytes. In ARGB8888 alpha
        // is the top byte of each pixel.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
        for (int x = 0; x < mask.width; ++x)
            mask.coverage[static_cast<size_t>(y) * mask.width + x] =
                static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
}

const TextMask* TextRenderer::Mask(uint32_t key, const std::string& text, bool rich, int pixel_size,
                                   int wrap_width, int64_t frame) {
    // Clamped before the comparison, so sizes 600 and 700 both count as 512 and share a mask. A
    // negative wrap would become huge in Render's unsigned cast.
    pixel_size = std::clamp(pixel_size, kMinPixelSize, kMaxPixelSize);
    wrap_width = std::max(wrap_width, 0);
    auto [it, added] = entries_.try_emplace(key);
    Entry& entry = it->second;
    entry.used = frame;
    if (added || entry.text != text || entry.rich != rich || entry.size != pixel_size ||
        entry.wrap != wrap_width) {
        entry.text = text;
        entry.rich = rich;
        entry.size = pixel_size;
        entry.wrap = wrap_width;
        Render(entry);
    }
    // Points into the cache: good until this key is rendered again or swept. Adding other keys
    // does not move it.
    return entry.mask.empty() ? nullptr : &entry.mask;
}

void TextRenderer::Sweep(int64_t frame) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A mask last used at frame 100 survives the sweep of frame 220 and goes at 221.
        if (it->second.used < frame - kTextKeepFrames) {
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
