/*
 * Static front to the render module, which holds the recorded labels and the pass state; nothing
 * is stored here.
 */
#include "engine/render/overlay.h"

#include "engine/render/render_module.h"

namespace engine {

void Overlay::Label(const Rect& rect, std::string_view text, const OverlayStyle& style) {
    Render::Module().RecordLabel({rect, std::string(text), style, 0});
}

const std::vector<OverlayLabel>& Overlay::labels() {
    return Render::Module().labels();
}

bool Overlay::inPass() {
    return Render::Module().overlayOpen();
}

}  // namespace engine
