#pragma once
// One camera's projection for the picture: world points to clip space, clipping of polygons
// against the view volume, and clip space to picture pixels.
//
// The projection is the camera's own (engine/render/camera.h): view space is its position and
// rotation, +z forward; perspective divides by the distance along forward, orthographic
// shows orthographicSize units above and below the centre. The viewport is the camera's pixel
// rect times the picture's scale (picture pixels per screen pixel). Polygons are clipped at
// the near and far planes and, so that no vertex lands absurdly far away, at a band around
// the viewport; the viewport itself clips per pixel.
#include <array>
#include <cstddef>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/display/raster.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"

namespace engine {

class Camera;

struct ClipVertex {
    glm::vec4 clip{0.0f};
    Color color = Color::White();
    glm::vec2 uv{0.0f};
};

// A convex polygon of up to kMaxClipVertices corners (a triangle or quad grows by at most one
// corner per plane).
struct ClipPolygon {
    static constexpr size_t kMaxClipVertices = 12;
    std::array<ClipVertex, kMaxClipVertices> vertices;
    size_t count = 0;
};

class CameraView {
public:
    CameraView(const Camera& camera, float scale);

    const glm::vec3& position() const { return position_; }
    const glm::vec3& forward() const { return forward_; }
    const glm::vec3& right() const { return right_; }
    const glm::vec3& up() const { return up_; }
    bool orthographic() const { return orthographic_; }
    const PixelBox& viewport() const { return box_; }

    glm::vec3 ToView(const glm::vec3& world) const;
    glm::vec4 ToClip(const glm::vec3& world) const;
    // Distance along forward (for sorting).
    float Depth(const glm::vec3& world) const { return ToView(world).z; }
    // The direction from a world point towards the viewer.
    glm::vec3 TowardsViewer(const glm::vec3& world) const;

    // Clips `polygon` in place; false when nothing is left.
    bool Clip(ClipPolygon& polygon) const;
    RasterVertex Project(const ClipVertex& v) const;
    // Clips, projects and fills the polygon as a fan.
    void Fill(Framebuffer& target, ClipPolygon& polygon, const RasterState& state) const;

private:
    glm::vec3 position_;
    glm::quat inverse_rotation_;
    glm::vec3 forward_, right_, up_;
    bool orthographic_;
    float scale_x_, scale_y_, near_, far_;
    Rect viewport_;
    PixelBox box_;
};

}  // namespace engine
