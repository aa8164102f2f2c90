/*
 * Composes one frame in back-to-front layers: a black base, each screen camera's viewport, then
 * the UI. One scale, taken from the picture's height, is applied to all of them.
 */
#include "engine/display/picture.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/render_module.h"
#include "engine/render/screen.h"

namespace engine {

// ui_ is built from text_, so text_ must stay declared before it in the class.
PicturePainter::PicturePainter(std::string font_file) : text_(std::move(font_file)), ui_(text_) {}

float PicturePainter::ScaleFor(int picture_height) {
    const int screen_height = Screen::height();
    // A 540 pixel picture of a 1080 pixel screen gives 0.5; a screen without height gives 1.
    return screen_height > 0 ? static_cast<float>(picture_height) / screen_height : 1.0f;
}

void PicturePainter::Paint(Framebuffer& target) {
    const float scale = ScaleFor(target.height());
    target.Clear(Color::Black());
    // The pointers are gathered anew for every picture; clearing keeps the capacity for reuse.
    cameras_.clear();
    Render::Module().cameras().ForEachLive([&](Camera& camera) {
        if (camera.isActiveAndEnabled() && !camera.targetTexture()) cameras_.push_back(&camera);
    });
    // Insertion sort: stable, and no allocation.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth() < cameras_[j - 1]->depth(); --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    for (Camera* camera : cameras_) {
        const Rect r = camera->pixelRect();
        // Both edges are rounded, not the width, so viewports that share an edge also meet in the
        // picture: at scale 0.5 an edge at 333 becomes 167 for both.
        const int x0 = static_cast<int>(std::lround(r.x * scale));
        const int y0 = static_cast<int>(std::lround(r.y * scale));
        const int x1 = static_cast<int>(std::lround(r.xMax() * scale));
        const int y1 = static_cast<int>(std::lround(r.yMax() * scale));
        switch (camera->clearFlags()) {
            case CameraClearFlags::SolidColor:
            case CameraClearFlags::Skybox: {
                Color background = camera->backgroundColor();
                background.a = 1.0f;
                target.Clear(x0, y0, x1, y1, background);
                break;
            }
            case CameraClearFlags::Depth: target.ClearDepth(x0, y0, x1, y1); break;
            case CameraClearFlags::Nothing: break;
        }
        scene_.Paint(*camera, target, scale);
    }
    ui_.Paint(target, scale, Time::frameCount());
}

}  // namespace engine
