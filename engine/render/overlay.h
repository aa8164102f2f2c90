#pragma once
// The immediate-mode overlay, headless: components draw from OnDrawOverlay, and the draw calls
// are recorded for tests and debugging instead of being shown.
// - Rects are screen pixels from the top-left corner.
// - The overlay pass runs after the cameras, from the end of the render module's OnRender to
//   its OnEndOfFrame (the OnDrawOverlay calls fall inside it). labels() holds the labels of the
//   latest pass; each pass starts with an empty list.
// - A label outside the pass is not recorded; it logs one error per frame.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/rect.h"

namespace engine {

struct OverlayStyle {
    int fontSize = 0;  // 0: the default size
    Color textColor = Color::White();
};

struct OverlayLabel {
    Rect rect;
    std::string text;
    OverlayStyle style;
    int64_t frame = 0;
};

class Overlay {
public:
    static void Label(const Rect& rect, std::string_view text, const OverlayStyle& style = {});
    static const std::vector<OverlayLabel>& labels();
    static bool inPass();
};

}  // namespace engine
