#pragma once
// Cameras, headless.
// - Every enabled camera on an active object renders once per frame in the render phase, in
//   ascending depth (equal depths: the order the cameras were activated), into its
//   targetTexture, or into the screen when it has none. Render() renders once on demand (also a
//   disabled camera) into the same place.
// - Rendering clears the camera's pixel rect (rect, normalised, times the target size) to
//   backgroundColor when clearFlags is SolidColor or Skybox (there is no sky: it clears like
//   SolidColor); Depth and Nothing keep the colour. Then the software pass draws the active
//   SpriteRenderers whose layer is in cullingMask (sprite.h); nothing else is drawn. Sprite
//   draws are queued on the target and rasterised when its pixels are read (render_surface.h).
// - The screen itself is cleared to opaque black at the start of each render phase.
// - Projection: view space is the camera's position and rotation (scale ignored), +z forward.
//   Perspective uses the vertical fieldOfView and aspect = pixel width / height; orthographic
//   shows orthographicSize units above and below the centre. Screen points are pixels from
//   the bottom-left of the target with z = distance along the camera's forward; viewport
//   points are the same normalised to the pixel rect.
// - Camera::main() is the first enabled camera whose object is tagged "MainCamera" (object
//   creation order), or none.
// Designer fields: "clearFlags" ("Skybox", "SolidColor", "Depth", "Nothing"), "backgroundColor",
// "depth", "cullingMask" (an integer of layer bits), "orthographic", "orthographicSize",
// "fieldOfView", "nearClipPlane", "farClipPlane" (the sizes, angle and distances above 0).
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/component.h"
#include "engine/data/fields.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"

namespace engine {

class RenderTexture;
class RenderSurface;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
RW_ENUM_NAMES(CameraClearFlags, Skybox, SolidColor, Depth, Nothing)

class Camera : public Component {
    RW_COMPONENT("Engine.Camera")

    const Color& backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }
    CameraClearFlags clearFlags() const { return clear_flags_; }
    void SetClearFlags(CameraClearFlags flags) { clear_flags_ = flags; }
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    uint32_t cullingMask() const { return culling_mask_; }
    void SetCullingMask(uint32_t mask) { culling_mask_ = mask; }

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool ortho) { orthographic_ = ortho; }
    float orthographicSize() const { return orthographic_size_; }
    void SetOrthographicSize(float size) { orthographic_size_ = size; }
    float fieldOfView() const { return field_of_view_; }
    void SetFieldOfView(float degrees) { field_of_view_ = degrees; }
    float nearClipPlane() const { return near_clip_; }
    float farClipPlane() const { return far_clip_; }
    void SetNearClipPlane(float d) { near_clip_ = d; }
    void SetFarClipPlane(float d) { far_clip_ = d; }
    // Normalised viewport rect within the target.
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }

    RenderTexture* targetTexture() const;
    void SetTargetTexture(RenderTexture* target);

    // The pixel rect within the current target (screen or targetTexture).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    void Render();
    int renderCount() const { return render_count_; }
    int64_t lastRenderFrame() const { return last_render_frame_; }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;

    static Camera* main();
    // Enabled cameras on active objects, in render order.
    static std::vector<Camera*> allCameras();
    // allCameras() into a buffer the caller keeps (cleared first), for per-frame use.
    static void AllCamerasInto(std::vector<Camera*>& out);

    void OnActivated() override;
    void OnDeactivated() override;

private:
    RenderSurface& TargetSurface() const;

    Color background_{0.192f, 0.302f, 0.475f, 0.0f};
    CameraClearFlags clear_flags_ = CameraClearFlags::Skybox;
    float depth_ = 0.0f;
    uint32_t culling_mask_ = 0xFFFFFFFFu;
    bool orthographic_ = false;
    float orthographic_size_ = 5.0f;
    float field_of_view_ = 60.0f;
    float near_clip_ = 0.3f;
    float far_clip_ = 1000.0f;
    Rect rect_{0, 0, 1, 1};
    Ref<RenderTexture> target_;
    int render_count_ = 0;
    int64_t last_render_frame_ = -1;

public:
    RW_KEYED_FIELD_TABLE(
        Camera, void, RW_FIELD_KEY(Camera, "clearFlags", clear_flags_),
        RW_FIELD_KEY(Camera, "backgroundColor", background_), RW_FIELD_KEY(Camera, "depth", depth_),
        RW_FIELD_KEY(Camera, "cullingMask", culling_mask_),
        RW_FIELD_KEY(Camera, "orthographic", orthographic_),
        RW_FIELD_CHECKED(Camera, "orthographicSize", orthographic_size_, fieldcheck::Positive),
        RW_FIELD_CHECKED(Camera, "fieldOfView", field_of_view_, fieldcheck::Positive),
        RW_FIELD_CHECKED(Camera, "nearClipPlane", near_clip_, fieldcheck::Positive),
        RW_FIELD_CHECKED(Camera, "farClipPlane", far_clip_, fieldcheck::Positive))
};

}  // namespace engine
