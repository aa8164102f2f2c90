#pragma once
// Text for the picture, through SDL_ttf with one TrueType font file (DejaVu Sans by default,
// which has Cyrillic). A text becomes a coverage mask, wrapped at a width and its lines
// centred; masks are kept per caller key (a text component's id) and made again only when the
// text, the size or the width changes, so a frame of unchanged labels renders no glyphs.
// Masks not asked for in kTextKeepFrames frames are dropped by Sweep.
// A font that cannot be opened is reported by one error line; texts are then not drawn.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

inline constexpr std::string_view kDefaultFontFile =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr int64_t kTextKeepFrames = 120;

struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width x height, top row first
    bool empty() const { return width == 0 || height == 0; }
};

class TextRenderer {
public:
    explicit TextRenderer(std::string font_file = std::string(kDefaultFontFile));
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The mask of `text` (rich-text tags removed when `rich`) at `pixel_size`, wrapped at
    // `wrap_width` pixels (0: only at line breaks); none when nothing can be drawn.
    const TextMask* Mask(uint32_t key, const std::string& text, bool rich, int pixel_size,
                         int wrap_width, int64_t frame);
    // Drops the masks not used since `frame - kTextKeepFrames`.
    void Sweep(int64_t frame);
    size_t cachedCount() const { return entries_.size(); }
    // How many masks were rendered so far (a cache miss each).
    uint64_t renderCount() const { return render_count_; }

private:
    struct Entry {
        std::string text;
        bool rich = false;
        int size = 0;
        int wrap = 0;
        int64_t used = 0;
        TextMask mask;
    };
    TTF_Font* FontOfSize(int pixel_size);
    void Render(Entry& entry);

    std::string font_file_;
    bool initialised_ = false;
    bool font_failed_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::unordered_map<uint32_t, Entry> entries_;
    uint64_t render_count_ = 0;
};

}  // namespace engine
