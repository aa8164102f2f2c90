/*
 * Takes polygons from clip space to filled pixels for one camera. The constructor copies the
 * camera's pose, scales, clip distances and viewport, so later camera changes need a new view.
 * Vertices come from ToClip, and Fill then runs Clip, Project and DrawTriangle in that order.
 * Clip-space z stays the distance along forward instead of being normalized, and both clipping and
 * depth rely on that.
 */
#include "engine/display/camera_view.h"

#include <algorithm>
#include <cmath>

#include "engine/base/transform.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;
// Clip-space x and y are kept within this many viewport half-widths of its centre.
constexpr float kGuardBand = 4.0f;

ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.clip + (b.clip - a.clip) * t, Lerp(a.color, b.color, t), a.uv + (b.uv - a.uv) * t};
}

}  // namespace

CameraView::CameraView(const Camera& camera, float scale) {
    const Transform& t = camera.transform();
    position_ = t.position();
    const glm::quat rotation = t.rotation();
    inverse_rotation_ = glm::inverse(rotation);
    forward_ = rotation * glm::vec3(0, 0, 1);
    right_ = rotation * glm::vec3(1, 0, 0);
    up_ = rotation * glm::vec3(0, 1, 0);
    orthographic_ = camera.orthographic();
    const float aspect = camera.aspect();
    if (orthographic_) {
        // The lower bound avoids dividing by zero. Size 5 with aspect 2 gives scales 0.1 and 0.2,
        // so x = 10 or y = 5 in view space lands on the viewport's edge.
        const float size = std::max(camera.orthographicSize(), 1e-6f);
        scale_x_ = 1.0f / (size * aspect);
        scale_y_ = 1.0f / size;
    } else {
        // The clamp keeps the tangent above zero and away from its pole at a 180 degree field of
        // view. At 90 degrees and aspect 2 the scales are about 0.5 and 1.
        const float tan_half =
            std::tan(std::clamp(camera.fieldOfView(), 1e-3f, 179.0f) * 0.5f * kDegToRad);
        scale_x_ = 1.0f / (tan_half * aspect);
        scale_y_ = 1.0f / tan_half;
    }
    near_ = camera.nearClipPlane();
    // Keeps far beyond a positive near: near 10 with far 5 gives a far plane at about 10.01.
    far_ = std::max(camera.farClipPlane(), near_ * 1.001f);
    const Rect r = camera.pixelRect();
    viewport_ = {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
    // Rounds the edges rather than the size, so two viewports meeting at 100.5 both place that
    // edge at 101, without a gap or overlap.
    box_ = {static_cast<int>(std::lround(viewport_.x)), static_cast<int>(std::lround(viewport_.y)),
            static_cast<int>(std::lround(viewport_.xMax())),
            static_cast<int>(std::lround(viewport_.yMax()))};
}

glm::vec3 CameraView::ToView(const glm::vec3& world) const {
    return inverse_rotation_ * (world - position_);
}

glm::vec4 CameraView::ToClip(const glm::vec3& world) const {
    const glm::vec3 v = ToView(world);
    return {v.x * scale_x_, v.y * scale_y_, v.z, orthographic_ ? 1.0f : v.z};
}

// Not normalized: in perspective its length is the distance to the camera.
glm::vec3 CameraView::TowardsViewer(const glm::vec3& world) const {
    return orthographic_ ? -forward_ : position_ - world;
}

bool CameraView::Clip(ClipPolygon& polygon) const {
    // Each plane keeps the side where its distance is not negative.
    auto distance = [this](int plane, const glm::vec4& c) {
        switch (plane) {
            case 0: return c.z - near_;
            case 1: return far_ - c.z;
            case 2: return c.x + kGuardBand * c.w;
            // The band spans four half-widths each way. For a viewport 800 pixels wide starting at
            // 0, projected x stays within -1200 to 2000.
            case 3: return kGuardBand * c.w - c.x;
            case 4: return c.y + kGuardBand * c.w;
            default: return kGuardBand * c.w - c.y;
        }
    };
    // Clips against one plane at a time, each pass reading the previous result. A convex triangle
    // or quad ends with at most 9 or 10 corners, below the limit of 12.
    ClipPolygon out;
    for (int plane = 0; plane < 6 && polygon.count >= 3; ++plane) {
        out.count = 0;
        for (size_t i = 0; i < polygon.count; ++i) {
            const ClipVertex& a = polygon.vertices[i];
            const ClipVertex& b = polygon.vertices[(i + 1) % polygon.count];
            const float da = distance(plane, a.clip), db = distance(plane, b.clip);
            if (da >= 0.0f && out.count < ClipPolygon::kMaxClipVertices)
                out.vertices[out.count++] = a;
            // The edge crosses the plane, so the crossing point is added. Distances 3 and -1 give
            // t = 0.75; differing signs also keep the divisor from being zero. Mixing before the
            // perspective divide keeps colour and uv linear along the edge.
            if ((da >= 0.0f) != (db >= 0.0f) && out.count < ClipPolygon::kMaxClipVertices)
                out.vertices[out.count++] = Mix(a, b, da / (da - db));
        }
        polygon.vertices = out.vertices;
        polygon.count = out.count;
    }
    return polygon.count >= 3;
}

// Divides by w, so in perspective the vertex must have passed the near plane in Clip first.
RasterVertex CameraView::Project(const ClipVertex& v) const {
    RasterVertex r;
    const float w = v.clip.w;
    const float nx = v.clip.x / w, ny = v.clip.y / w;
    r.position = {viewport_.x + (nx + 1.0f) * 0.5f * viewport_.width,
                  viewport_.y + (ny + 1.0f) * 0.5f * viewport_.height};
    if (orthographic_) {
        // Depth grows towards the viewer in both modes. Orthographic with far 100 gives 1 at z =
        // 100 and 1.75 at z = 25; perspective gives 0.5 at z = 2.
        r.depth = 1.0f + (far_ - v.clip.z) / far_;
        r.perspective = 1.0f;
    } else {
        r.depth = 1.0f / w;
        r.perspective = 1.0f / w;
    }
    r.color = v.color;
    r.uv = v.uv;
    return r;
}

void CameraView::Fill(Framebuffer& target, ClipPolygon& polygon, const RasterState& state) const {
    if (!Clip(polygon)) return;
    // A fan from corner 0 is enough because the polygon is convex: five corners give triangles
    // 0-1-2, 0-2-3 and 0-3-4. Clip returning true guarantees at least three corners.
    const RasterVertex first = Project(polygon.vertices[0]);
    RasterVertex previous = Project(polygon.vertices[1]);
    for (size_t i = 2; i < polygon.count; ++i) {
        const RasterVertex next = Project(polygon.vertices[i]);
        DrawTriangle(target, first, previous, next, state);
        previous = next;
    }
}

}  // namespace engine
