/*
 * Draws what one camera sees in two stages over a single target. Paint fills opaque mesh faces
 * while it walks the mesh registry and puts blended work into transparent_, which it sorts once
 * all registries are read and then hands to the Draw methods by kind. Each Draw method works out
 * corners in world space, takes them to clip space through the CameraView and ends in view.Fill
 * with a RasterState. The vectors world_, clip_ and along_ are scratch space that the next draw
 * overwrites, so nothing in them carries over between calls.
 */
#include "engine/display/scene_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/base/object.h"
#include "engine/base/transform.h"
#include "engine/display/camera_view.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_module.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Alpha is 1, so a sub-mesh without a material colour belongs to the opaque pass.
constexpr Color kNoMaterialColor{0.8f, 0.8f, 0.8f, 1.0f};
// Blended work is tested against a depth nudged towards the viewer, so a ring or a sprite
// lying exactly on the ground shows.
constexpr float kBlendedDepthBias = 1.0005f;

// The lighting takes a dot product with this, so it must have length 1; kSunDirection itself is
// about 0.98 long. The static normalises it once.
const glm::vec3& SunDirection() {
    static const glm::vec3 sun = glm::normalize(kSunDirection);
    return sun;
}

// The property ids are looked up at the first call and kept, since this runs for each sub-mesh of
// each shown mesh.
Color MaterialColor(const Material* material, Color fallback) {
    static const int color_id = Shader::PropertyToID("_Color");
    static const int base_color_id = Shader::PropertyToID("_BaseColor");
    if (!material) return fallback;
    if (material->HasProperty(color_id)) return material->GetColor(color_id);
    if (material->HasProperty(base_color_id)) return material->GetColor(base_color_id);
    return fallback;
}

// The mask holds one bit per layer: layer 5 is shown when bit 32 is set. The shift needs a layer
// from 0 to 31.
bool Shown(const Component& c, const Camera& camera) {
    return c.isActiveAndEnabled() && (camera.cullingMask() & (1u << c.gameObject().layer()));
}

RasterState OpaqueState(const CameraView& view) {
    RasterState s;
    s.clip = view.viewport();
    s.depthTest = true;
    s.depthWrite = true;
    s.blend = false;
    return s;
}

// Leaves depthWrite and blend at the defaults of RasterState, so a change of those defaults
// changes everything drawn in the second stage.
RasterState BlendedState(const CameraView& view) {
    RasterState s;
    s.clip = view.viewport();
    s.depthTest = true;
    s.depthBias = kBlendedDepthBias;
    return s;
}

}  // namespace

void ScenePainter::Paint(const Camera& camera, Framebuffer& target, float scale) {
    const CameraView view(camera, scale);
    if (view.viewport().empty()) return;
    RenderModule& module = Render::Module();
    // The items hold raw component pointers that are meant for this call alone; clearing keeps the
    // capacity for the next one.
    transparent_.clear();
    uint32_t sequence = 0;
    // An object is sorted by the depth of its transform position alone, so large or crossing
    // objects are ordered as wholes, not by pixel.
    auto queue = [&](Kind kind, Component& c, int order) {
        transparent_.push_back({kind, &c, order, view.Depth(c.transform().position()), sequence++});
    };

    module.meshRenderers().ForEachLive([&](MeshRenderer& r) {
        if (!Shown(r, camera)) return;
        // Runs for each shown mesh, even a fully transparent one, because DrawMesh itself skips
        // the sub-meshes that belong to the other pass.
        DrawMesh(r, view, target, false);
        // One transparent slot is enough to queue the mesh, and the break keeps it from being
        // queued twice. A mesh with both opaque and transparent slots is thus drawn in both
        // stages, different sub-meshes each time.
        for (size_t slot = 0; slot < std::max<size_t>(r.materialCount(), 1); ++slot) {
            if (MaterialColor(r.sharedMaterialAt(slot), kNoMaterialColor).a < 1.0f) {
                queue(Kind::Mesh, r, r.sortingOrder());
                break;
            }
        }
    });
    module.lineRenderers().ForEachLive([&](LineRenderer& r) {
        if (Shown(r, camera)) queue(Kind::Line, r, r.sortingOrder());
    });
    module.sprites().ForEachLive([&](SpriteRenderer& r) {
        if (Shown(r, camera)) queue(Kind::Sprite, r, r.sortingOrder());
    });
    module.playingParticles().ForEachLive([&](ParticleSystem& p) {
        if (!p.isStopped() && Shown(p, camera)) queue(Kind::Particles, p, 0);
    });
    // std::sort does not keep equal items in place, so the sequence number settles ties; without
    // it, objects at the same order and distance could swap between frames and flicker.
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.sequence < b.sequence;
    });
    for (const Item& item : transparent_) {
        // The casts hold because queue stores each kind together with a component of that very
        // type.
        switch (item.kind) {
            case Kind::Mesh:
                DrawMesh(static_cast<MeshRenderer&>(*item.component), view, target, true);
                break;
            case Kind::Line:
                DrawLine(static_cast<LineRenderer&>(*item.component), view, target);
                break;
            case Kind::Sprite:
                DrawSprite(static_cast<SpriteRenderer&>(*item.component), view, target);
                break;
            case Kind::Particles:
                DrawParticles(static_cast<ParticleSystem&>(*item.component), view, target);
                break;
        }
    }
}

void ScenePainter::DrawMesh(MeshRenderer& renderer, const CameraView& view, Framebuffer& target,
                            bool transparent_pass) {
    const MeshFilter* filter = renderer.gameObject().GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh || mesh->vertexCount() == 0) return;
    const glm::mat4 to_world = renderer.transform().localToWorldMatrix();
    // A negative determinant means the transform flips handedness, for example a scale of (-1, 1,
    // 1). That reverses the winding, so the normals must be turned back or the wrong faces would
    // be dropped.
    const bool mirrored = glm::determinant(glm::mat3(to_world)) < 0.0f;
    const auto& vertices = mesh->vertices();
    const auto& colors = mesh->colors();
    // All vertices are transformed once here, so triangles that share a vertex reuse the result by
    // index.
    world_.resize(vertices.size());
    clip_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        world_[i] = glm::vec3(to_world * glm::vec4(vertices[i], 1.0f));
        clip_[i] = view.ToClip(world_[i]);
    }
    const RasterState state = transparent_pass ? BlendedState(view) : OpaqueState(view);
    const size_t slots = renderer.materialCount();
    for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
        // With two slots and three sub-meshes, the slots used are 0, 1 and 1. The zero case comes
        // first because slots - 1 would wrap around.
        const Material* material =
            slots == 0 ? nullptr : renderer.sharedMaterialAt(std::min<size_t>(sub, slots - 1));
        const Color base = MaterialColor(material, kNoMaterialColor);
        // Each sub-mesh passes this test in exactly one of the two passes.
        if ((base.a < 1.0f) != transparent_pass) continue;
        const std::vector<int>& triangles = mesh->GetTriangles(sub);
        // One or two indices left over at the end do not make a triangle and are ignored.
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            const int ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
            const glm::vec3& a = world_[ia];
            glm::vec3 normal = glm::cross(world_[ib] - a, world_[ic] - a);
            if (mirrored) normal = -normal;
            if (glm::dot(normal, view.TowardsViewer(a)) <= 0.0f) continue;
            const float length = glm::length(normal);
            // Written as a negation so that a NaN length is skipped too; the division below needs
            // a positive length.
            if (!(length > 0.0f)) continue;
            // The result runs from 0.45 for a face turned from the sun to 1.0 for one facing it.
            // At 60 degrees the cosine is 0.5, giving 0.45 + 0.275 = 0.725. Alpha is left unlit.
            const float light =
                kAmbientLight +
                kSunLight * std::max(0.0f, glm::dot(normal / length, SunDirection()));
            Color face{base.r * light, base.g * light, base.b * light, base.a};
            if (!colors.empty()) {
                const Color mean = (colors[ia] + colors[ib] + colors[ic]) * (1.0f / 3.0f);
                face = face * mean;
            }
            ClipPolygon polygon;
            polygon.count = 3;
            polygon.vertices[0] = {clip_[ia], face, {}};
            polygon.vertices[1] = {clip_[ib], face, {}};
            polygon.vertices[2] = {clip_[ic], face, {}};
            view.Fill(target, polygon, state);
        }
    }
}

void ScenePainter::DrawLine(LineRenderer& line, const CameraView& view, Framebuffer& target) {
    const auto& points = line.positions();
    if (points.size() < 2) return;
    const glm::mat4 to_world =
        line.useWorldSpace() ? glm::mat4(1.0f) : line.transform().localToWorldMatrix();
    const size_t count = points.size();
    // Four points make three segments, or four when the loop closes back to the first point; the
    // modulo below supplies that wrap.
    const size_t segments = line.loop() ? count : count - 1;
    world_.resize(count);
    along_.resize(count + 1);
    for (size_t i = 0; i < count; ++i)
        world_[i] = glm::vec3(to_world * glm::vec4(points[i], 1.0f));
    along_[0] = 0.0f;
    // along_ holds running distances, divided by the total only later. Segments of length 3 and 1
    // give 0, 3, 4, so the middle point lies at 0.75 of the way.
    for (size_t i = 0; i < segments; ++i)
        along_[i + 1] = along_[i] + glm::length(world_[(i + 1) % count] - world_[i]);
    const float total = along_[segments];
    const Color tint = MaterialColor(line.sharedMaterial(), Color::White());
    const RasterState state = BlendedState(view);
    for (size_t i = 0; i < segments; ++i) {
        const glm::vec3& p0 = world_[i];
        const glm::vec3& p1 = world_[(i + 1) % count];
        // The cross product is at right angles to both the segment and the view direction, which
        // turns the ribbon's flat side to the camera.
        const glm::vec3 side_dir = glm::cross(p1 - p0, view.TowardsViewer((p0 + p1) * 0.5f));
        const float side_length = glm::length(side_dir);
        // The side vanishes for two equal points or a segment seen end-on; there is no ribbon to
        // draw then, and dividing would give NaN.
        if (!(side_length > 0.0f)) continue;
        // Half a unit long, so going out by the width on both sides makes a ribbon of exactly that
        // width.
        const glm::vec3 side = side_dir / side_length * 0.5f;
        const float t0 = total > 0.0f ? along_[i] / total : 0.0f;
        const float t1 = total > 0.0f ? along_[i + 1] / total : 1.0f;
        const Color c0 = Lerp(line.startColor(), line.endColor(), t0) * tint;
        const Color c1 = Lerp(line.startColor(), line.endColor(), t1) * tint;
        const float w0 = line.WidthAt(t0), w1 = line.WidthAt(t1);
        ClipPolygon quad;
        quad.count = 4;
        quad.vertices[0] = {view.ToClip(p0 - side * w0), c0, {}};
        quad.vertices[1] = {view.ToClip(p0 + side * w0), c0, {}};
        quad.vertices[2] = {view.ToClip(p1 + side * w1), c1, {}};
        quad.vertices[3] = {view.ToClip(p1 - side * w1), c1, {}};
        view.Fill(target, quad, state);
    }
}

void ScenePainter::DrawSprite(SpriteRenderer& renderer, const CameraView& view,
                              Framebuffer& target) {
    const Sprite* sprite = renderer.sprite();
    const Texture2D* texture = sprite ? sprite->texture() : nullptr;
    if (!texture) return;
    const PixelBuffer& texels = texture->gpuPixels();
    if (texels.empty()) return;
    const Rect& r = sprite->rect();
    const std::array<glm::vec2, 4> local = sprite->LocalCorners();
    // Matched by index with LocalCorners, so both must keep the same corner order.
    const glm::vec2 corner_uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const float tw = static_cast<float>(texels.width()), th = static_cast<float>(texels.height());
    const Transform& t = renderer.transform();
    ClipPolygon quad;
    quad.count = 4;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 uv = corner_uv[i];
        // Flipping swaps texture coordinates, not positions, so the quad stays where it is.
        if (renderer.flipX()) uv.x = 1.0f - uv.x;
        if (renderer.flipY()) uv.y = 1.0f - uv.y;
        // The sprite's rect is in texels and is scaled to 0..1 of the texture: x 32 and width 16
        // in a 64-wide texture give u from 0.5 to 0.75.
        quad.vertices[i] = {view.ToClip(t.TransformPoint(glm::vec3(local[i], 0.0f))),
                            renderer.color(),
                            {(r.x + uv.x * r.width) / tw, (r.y + uv.y * r.height) / th}};
    }
    RasterState state = BlendedState(view);
    state.texture = &texels;
    state.filter = texture->sampleFilter();
    view.Fill(target, quad, state);
}

void ScenePainter::DrawParticles(ParticleSystem& system, const CameraView& view,
                                 Framebuffer& target) {
    const float size = system.startSize();
    if (!(size > 0.0f)) return;
    const glm::vec3 origin = system.transform().position();
    // The fraction of the current second, 0 up to 1. No state is kept per particle: the picture
    // follows from the clock alone and starts over at each whole second.
    const float phase = system.time() - std::floor(system.time());
    // Halfway through a second the squares are 2 sizes out from the origin, have risen by 1 size,
    // and keep 0.65 of their alpha.
    const float spread = size * (0.5f + 3.0f * phase);
    Color color = system.startColor();
    color.a *= 1.0f - 0.7f * phase;
    // Built from the camera's own axes, so the squares face the viewer whatever the object's
    // rotation.
    const glm::vec3 half_right = view.right() * (size * 0.5f);
    const glm::vec3 half_up = view.up() * (size * 0.5f);
    const RasterState state = BlendedState(view);
    for (int k = 0; k < kParticleQuads; ++k) {
        // Spaces the squares evenly, 60 degrees apart for six, on a circle in the world's x-z
        // plane.
        const float angle = 6.2831853f * static_cast<float>(k) / kParticleQuads;
        const glm::vec3 centre = origin + glm::vec3(std::cos(angle) * spread, size * 2.0f * phase,
                                                    std::sin(angle) * spread);
        ClipPolygon quad;
        quad.count = 4;
        quad.vertices[0] = {view.ToClip(centre - half_right - half_up), color, {}};
        quad.vertices[1] = {view.ToClip(centre + half_right - half_up), color, {}};
        quad.vertices[2] = {view.ToClip(centre + half_right + half_up), color, {}};
        quad.vertices[3] = {view.ToClip(centre - half_right + half_up), color, {}};
        view.Fill(target, quad, state);
    }
}

}  // namespace engine
