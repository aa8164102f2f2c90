#pragma once
// Reading pictures of the shipped levels: the colour a shape is drawn in, whether a pixel shows
// that colour under the painter's light, and where the camera puts a world point in a picture
// that shows the engine's screen scaled to its height.
#include <algorithm>
#include <cmath>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/object.h"
#include "engine/display/framebuffer.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"

namespace rwtest {

// The material colour of the first mesh renderer on `object` or under it (clear when none).
inline engine::Color ShapeColour(engine::Object& object) {
    auto* renderer = object.GetComponentInChildren<engine::MeshRenderer>(true);
    const engine::Material* material = renderer ? renderer->sharedMaterial() : nullptr;
    return material ? material->color() : engine::Color::Clear();
}

// Flat shading scales a colour by its light, from the ambient share up to full, so a lit pixel
// shows a material when its channels, each relative to the brightest, are the material's.
inline bool ShowsColour(const engine::Color& pixel, const engine::Color& material,
                        float tolerance = 0.08f) {
    const float p = std::max({pixel.r, pixel.g, pixel.b});
    const float m = std::max({material.r, material.g, material.b});
    if (!(p > 0.1f) || !(m > 0.0f)) return false;
    return std::fabs(pixel.r / p - material.r / m) < tolerance &&
           std::fabs(pixel.g / p - material.g / m) < tolerance &&
           std::fabs(pixel.b / p - material.b / m) < tolerance;
}

// Where `camera` puts a world point in `picture`, in picture pixels (bottom-left origin).
inline glm::vec2 PicturePoint(const engine::Framebuffer& picture, const engine::Camera& camera,
                              const glm::vec3& point) {
    const glm::vec3 s = camera.WorldToScreenPoint(point);
    const float scale = static_cast<float>(picture.height()) / engine::Screen::height();
    return {s.x * scale, s.y * scale};
}

// Screen pixels (an overlay canvas's world units) in picture pixels.
inline glm::vec2 PicturePoint(const engine::Framebuffer& picture, const glm::vec2& screen) {
    return screen * (static_cast<float>(picture.height()) / engine::Screen::height());
}

inline bool InPicture(const engine::Framebuffer& picture, const glm::vec2& at, int margin = 0) {
    return at.x >= margin && at.y >= margin && at.x < picture.width() - margin &&
           at.y < picture.height() - margin;
}

inline engine::Color PixelAt(const engine::Framebuffer& picture, const glm::vec2& at) {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    return picture.InBounds(x, y) ? engine::ToColor(picture.at(x, y)) : engine::Color::Clear();
}

// Pixels within `radius` of `at` (a square) for which `shows` holds.
template <typename Shows>
int CountNear(const engine::Framebuffer& picture, const glm::vec2& at, int radius, Shows shows) {
    int count = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int x = static_cast<int>(at.x) + dx, y = static_cast<int>(at.y) + dy;
            if (picture.InBounds(x, y) && shows(engine::ToColor(picture.at(x, y)))) ++count;
        }
    return count;
}

inline int PixelsOfColourNear(const engine::Framebuffer& picture, const glm::vec2& at, int radius,
                              const engine::Color& material) {
    return CountNear(picture, at, radius,
                     [&](const engine::Color& c) { return ShowsColour(c, material); });
}

}  // namespace rwtest
