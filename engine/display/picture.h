#pragma once
// The one renderer of the front end: it draws what a player would see into a Framebuffer, for
// the window (engine/display/window.h) and for headless pictures (png_file.h) alike, so both
// show the same pixels for the same frame.
//
// Paint, after a frame has run (the world's state as that frame left it):
// 1. The picture is cleared to opaque black.
// 2. Every enabled camera on an active object that renders to the screen (no targetTexture),
//    in ascending depth (equal depths: activation order), clears its viewport as its
//    clearFlags say (SolidColor and Skybox: backgroundColor, opaque; then its depth; Depth:
//    only the depth; Nothing: neither) and draws the level (scene_painter.h).
// 3. The UI canvases on top (ui_painter.h).
// The picture may be any size: it shows the engine's screen scaled by height() /
// Screen::height(), so a picture of the screen's aspect holds all of it. Per frame the work
// reads the registries of cameras, renderers and canvases and allocates nothing once its
// buffers have grown to the scene.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/framebuffer.h"
#include "engine/display/scene_painter.h"
#include "engine/display/text_renderer.h"
#include "engine/display/ui_painter.h"

namespace engine {

class Camera;

class PicturePainter {
public:
    explicit PicturePainter(std::string font_file = std::string(kDefaultFontFile));

    void Paint(Framebuffer& target);
    // Picture pixels per screen pixel for a picture of that height.
    static float ScaleFor(int picture_height);

    const TextRenderer& text() const { return text_; }

private:
    TextRenderer text_;
    ScenePainter scene_;
    UiPainter ui_;
    std::vector<Camera*> cameras_;
};

}  // namespace engine
