/*
 * Converts points between world, viewport and screen space, and renders a camera by clearing its
 * pixel rect and queuing sprite draws on its target. Viewport space is the hub: the world and
 * screen conversions chain through it. The target and its pixel rect are worked out afresh on each
 * call, so a new texture or screen size takes effect at once. Activation enters the camera in the
 * render module's registry, which the depth-sorted camera list is built from; the main camera is
 * found by tag instead.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/base/transform.h"
#include "engine/base/world.h"
#include "engine/render/render_module.h"
#include "engine/render/render_texture.h"
#include "engine/render/software_renderer.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;

// Keeps the sign of z but holds its magnitude to at least 1e-6, so the perspective divide never
// meets zero; zero itself becomes positive.
float SafeDepth(float z) {
    if (std::fabs(z) >= 1e-6f) return z;
    return z < 0.0f ? -1e-6f : 1e-6f;
}

}  // namespace

RenderTexture* Camera::targetTexture() const {
    return target_.get();
}

void Camera::SetTargetTexture(RenderTexture* target) {
    target_ = Ref<RenderTexture>(target);
}

// A null target, whether never set or no longer resolving, falls back to the screen.
RenderSurface& Camera::TargetSurface() const {
    if (RenderTexture* target = target_.get()) return target->surface();
    return Render::Module().screenSurface();
}

Rect Camera::pixelRect() const {
    float w, h;
    if (RenderTexture* target = target_.get()) {
        w = static_cast<float>(target->width());
        h = static_cast<float>(target->height());
    } else {
        const RenderModule& module = Render::Module();
        w = static_cast<float>(module.screenWidth());
        h = static_cast<float>(module.screenHeight());
    }
    // The edges are clamped, not the size, so a rect partly outside the target shrinks: x -0.5
    // with width 1 on a 200 pixel target gives 0 to 100.
    const float x0 = std::clamp(rect_.x, 0.0f, 1.0f) * w;
    const float y0 = std::clamp(rect_.y, 0.0f, 1.0f) * h;
    const float x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f) * w;
    const float y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f) * h;
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::Render() {
    RenderSurface& target = TargetSurface();
    const Rect r = pixelRect();
    // Edges are rounded rather than sizes, so cameras sharing an edge agree on it: halves of a 101
    // pixel target both put it at 51. pixelWidth() rounds the size instead and gives 51 for either
    // half.
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.xMax()));
    const int y1 = static_cast<int>(std::lround(r.yMax()));
    if (clear_flags_ == CameraClearFlags::SolidColor || clear_flags_ == CameraClearFlags::Skybox)
        target.ClearRect(x0, y0, x1, y1, background_);
    RenderModule& module = Render::Module();
    // The draw list belongs to the module and other cameras collect into it too, so collecting and
    // queuing must stay together.
    CollectSpriteDraws(*this, module.sprites(), module.spriteDraws());
    target.Queue(module.spriteDraws());
    ++render_count_;
    last_render_frame_ = Time::frameCount();
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    const glm::vec3 view = glm::inverse(t.rotation()) * (world - t.position());
    const float a = aspect();
    glm::vec2 ndc;
    if (orthographic_) {
        ndc = {view.x / (orthographic_size_ * a), view.y / orthographic_size_};
    } else {
        // Half the view height at depth 1: for 60 degrees it is about 0.577, so at depth 10 a
        // point 5.77 up lands on viewport y 1.
        const float tan_half = std::tan(field_of_view_ * 0.5f * kDegToRad);
        const float z = SafeDepth(view.z);
        ndc = {view.x / (z * tan_half * a), view.y / (z * tan_half)};
    }
    // The depth returned is the unguarded one. Behind a perspective camera it is negative and x
    // and y come out mirrored, so callers must check its sign.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Transform& t = transform();
    const glm::vec2 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
    const float a = aspect();
    glm::vec3 view;
    if (orthographic_) {
        view = {ndc.x * orthographic_size_ * a, ndc.y * orthographic_size_, viewport.z};
    } else {
        const float tan_half = std::tan(field_of_view_ * 0.5f * kDegToRad);
        // Undoes the perspective divide by scaling with depth, so depth 0 gives the camera's
        // position for any x and y.
        view = {ndc.x * viewport.z * tan_half * a, ndc.y * viewport.z * tan_half, viewport.z};
    }
    return t.position() + t.rotation() * view;
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const Rect r = pixelRect();
    // An empty rect gives 0 on that axis instead of dividing by zero.
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f,
            r.height > 0 ? (screen.y - r.y) / r.height : 0.0f, screen.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Camera* Camera::main() {
    for (Object* o : World::Current().FindObjectsWithTag("MainCamera"))
        for (Camera* c : o->GetComponents<Camera>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    AllCamerasInto(out);
    return out;
}

void Camera::AllCamerasInto(std::vector<Camera*>& out) {
    out.clear();
    Render::Module().cameras().ForEachLive([&](Camera& c) {
        if (c.isActiveAndEnabled()) out.push_back(&c);
    });
    // Insertion sort: stable, in place (std::stable_sort takes a buffer), and cameras are few.
    for (size_t i = 1; i < out.size(); ++i) {
        Camera* camera = out[i];
        size_t j = i;
        // The strict comparison keeps equal depths in registry order: depths 1, 0, 1 become 0, 1,
        // 1 with the first 1 still ahead of the second.
        for (; j > 0 && camera->depth() < out[j - 1]->depth(); --j)
            out[j] = out[j - 1];
        out[j] = camera;
    }
}

void Camera::OnActivated() {
    Render::Module().cameras().Add(this);
}

void Camera::OnDeactivated() {
    Render::Module().cameras().Remove(this);
}

}  // namespace engine
