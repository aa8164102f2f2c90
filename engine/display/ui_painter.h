#pragma once
// The UI canvases over the level in the picture.
//
// - Canvases: every root canvas in screen-space mode (overlay or camera; world-space canvases
//   are not drawn) that is enabled on an active object, lowest sortingOrder first, equal
//   orders in creation order; a nested canvas with overrideSorting is drawn at its own order.
//   A disabled canvas hides its subtree.
// - Within a canvas, a depth-first walk of the active objects in child order: parents under
//   their children, earlier siblings under later ones, each object's graphics in component
//   order (the same order hit testing uses, engine/ui/ui_raycast.h).
// - The alpha of canvas groups multiplies into every graphic below them (a group with
//   ignoreParentGroups starts afresh), as CanvasGroup::EffectiveAt combines them.
// - Image: its rect (any rotation or scale) filled with the colour, or with the sprite's
//   texels tinted by it; preserveAspect fits the sprite's shape centred in the rect. A Filled
//   image shows fillAmount of itself: Horizontal from the left, Vertical from the bottom,
//   Radial90 clockwise from the top about the bottom-left corner, Radial180 clockwise from the
//   left about the bottom centre, Radial360 clockwise from the top about the centre. Sliced and
//   Tiled images draw as Simple (sprites carry no borders).
// - Text: the plain text in the graphic's colour at fontSize times the rect's world scale,
//   wrapped at the rect's width, its lines centred and the block centred in the rect (upright
//   even when the rect is rotated); it may overflow the rect.
// - The graphic of a Toggle (engine/ui/toggle.h) is drawn only while the toggle is on.
// World positions under an overlay canvas are screen pixels; the picture scales them by
// `scale`.
#include <cstdint>
#include <vector>

#include "engine/display/framebuffer.h"

namespace engine {

class Canvas;
class Graphic;
class Image;
class Object;
class Text;
class TextRenderer;

class UiPainter {
public:
    explicit UiPainter(TextRenderer& text) : text_(text) {}
    void Paint(Framebuffer& target, float scale, int64_t frame);

private:
    struct CanvasEntry {
        Canvas* canvas;
        int order;
        uint64_t sequence;
    };
    void Visit(Object& object, float alpha, const Canvas& owner);
    void DrawImage(const Image& image, float alpha);
    void DrawText(const Text& text, float alpha);

    TextRenderer& text_;
    Framebuffer* target_ = nullptr;
    float scale_ = 1.0f;
    int64_t frame_ = 0;
    std::vector<CanvasEntry> canvases_;
    std::vector<const Graphic*> hidden_;  // graphics of toggles that are off
};

}  // namespace engine
