/*
 * Strips rich text markup from label text and formats a label's state. StripRichTextTags scans
 * left to right and drops a bracketed run only when it names a known tag; other text is kept as
 * typed.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

constexpr std::string_view kKnownTags[] = {
    "b",         "i",         "u",       "s",         "color",       "size",        "material",
    "quad",      "alpha",     "mark",    "font",      "font-weight", "sup",         "sub",
    "sprite",    "align",     "cspace",  "indent",    "line-height", "line-indent", "link",
    "lowercase", "uppercase", "allcaps", "smallcaps", "nobr",        "voffset",     "width",
    "rotate",    "style",     "pos",     "margin",    "space",       "mspace",      "gradient",
    "page",      "br",        "noparse"};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters for bytes above 127, since std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The tag name of "<...>" content: after an optional '/', up to '=', a blank or the end.
std::string TagName(std::string_view content) {
    if (!content.empty() && content.front() == '/') content.remove_prefix(1);
    // Without a separator the whole content is the name; "/Color=red" gives "color".
    size_t end = content.find_first_of("= \t");
    return Lower(content.substr(0, end));
}

bool IsKnown(std::string_view content) {
    // Whatever follows the '#' is accepted, without a check for hex digits, but a lone '#' is not.
    if (content.size() > 1 && content.front() == '#') return true;  // colour shorthand
    const std::string name = TagName(content);
    return std::find(std::begin(kKnownTags), std::end(kKnownTags), name) != std::end(kKnownTags);
}

}  // namespace

std::string StripRichTextTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            out += text[i++];
            continue;
        }
        const size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) {
            // With no '>' left, no later tag can be complete, so the rest is copied whole.
            out.append(text.substr(i));
            break;
        }
        const std::string_view content = text.substr(i + 1, close - i - 1);
        if (content.find('<') != std::string_view::npos || !IsKnown(content)) {
            // Only the '<' is copied and the scan resumes right after it, so an inner tag is still
            // found: "a<b <i>" becomes "a<b ".
            out += text[i++];
            continue;
        }
        i = close + 1;
        // The content is not empty here, as IsKnown rejects an empty name.
        const bool closing = content.front() == '/';
        const std::string name = TagName(content);
        if (name == "br" && !closing) {
            out += '\n';
        } else if (name == "noparse" && !closing) {
            // The lowered copy serves only the search. Its offsets match the original, from which
            // the text is copied with its case and inner tags intact.
            const std::string lowered = Lower(text.substr(i));
            const size_t end = lowered.find("</noparse>");
            out.append(text.substr(i, end == std::string::npos ? std::string_view::npos : end));
            if (end == std::string::npos) break;
            i += end + std::string_view("</noparse>").size();
        }
    }
    return out;
}

void Text::SetFontSize(float size) {
    // std::max would return not a number unchanged, hence the separate test.
    font_size_ = std::isnan(size) ? 0.0f : std::max(size, 0.0f);
}

std::string Text::PlainText() const {
    return rich_text_ ? StripRichTextTags(text_) : text_;
}

std::string Text::DumpState() const {
    const FontAsset* f = font();
    return "text=" + ui_format::Quoted(text_) + " font=" + (f ? f->name() : std::string("none")) +
           " size=" + ui_format::Number(font_size_) + " " + GraphicState();
}

}  // namespace engine
