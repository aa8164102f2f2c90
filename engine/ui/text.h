#pragma once
// Rich-text labels. The text is kept exactly as set, tags included; PlainText() is what a reader
// sees: the text without its rich-text tags.
// - Tags stripped (names case-insensitive, with or without a value or attributes, opening or
//   closing): b, i, u, s, color, size, material, quad, alpha, mark, font, font-weight, sup, sub,
//   sprite, align, cspace, indent, line-height, line-indent, link, lowercase, uppercase,
//   allcaps, smallcaps, nobr, voffset, width, rotate, style, pos, margin, space, mspace,
//   gradient, page, and colour shorthands such as <#FF8000>. <br> becomes a line break.
//   Text between <noparse> and </noparse> is shown as written. Anything else in angle brackets
//   is ordinary text.
// - With richText off, PlainText() is the text as written.
// Designer fields: those of Graphic, then text, font (a FontAsset name), fontSize, richText.
#include <string>
#include <string_view>

#include "engine/base/handle.h"
#include "engine/ui/font_asset.h"
#include "engine/ui/graphic.h"

namespace engine {

// The text a reader sees (see above).
std::string StripRichTextTags(std::string_view text);

class Text final : public Graphic {
    RW_COMPONENT("Engine.UI.Text")

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    FontAsset* font() const { return font_.get(); }
    void SetFont(FontAsset* font) { font_ = Ref<FontAsset>(font); }
    float fontSize() const { return font_size_; }
    // Sizes below 0 (or not a number) become 0.
    void SetFontSize(float size);
    bool richText() const { return rich_text_; }
    void SetRichText(bool value) { rich_text_ = value; }

    std::string PlainText() const;

    std::string_view DumpTypeName() const override { return "Text"; }
    std::string DumpState() const override;

private:
    void OnAfterRestore() { SetFontSize(font_size_); }

    std::string text_;
    Ref<FontAsset> font_;
    float font_size_ = 36.0f;
    bool rich_text_ = true;

public:
    RW_UI_FIELDS(Text, Graphic, RW_UI_FIELD(Text, "text", text_), RW_UI_FIELD(Text, "font", font_),
                 RW_UI_FIELD(Text, "fontSize", font_size_),
                 RW_UI_FIELD(Text, "richText", rich_text_))
};

// The rich-text label of the toolkit goes by both names.
using TextLabel = Text;

}  // namespace engine
