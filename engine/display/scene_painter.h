#pragma once
// One camera's view of the level, drawn into the picture from the render module's registries
// (engine/render/render_module.h); nothing searches the world.
//
// What is drawn, for renderers enabled on active objects whose layer is in the camera's
// culling mask:
// - MeshRenderer with the mesh of the MeshFilter beside it: flat-shaded triangles, one colour
//   per face: the material's "_Color" ("_BaseColor" when it has no "_Color"; light grey
//   without a material or colour), times the mean of the face's vertex colours when the mesh
//   has them, lit by a fixed sun from above (kSunDirection) with ambient light. Faces turned
//   away from the camera are not drawn (the front winds clockwise, engine/render/mesh.h;
//   mirrored objects are accounted for). Sub-mesh i uses material slot i, or the last slot.
// - LineRenderer: a ribbon facing the camera, its width and colour going from the start to
//   the end values along the line's length, tinted by the material's "_Color".
// - SpriteRenderer: the sprite quad in the object's x-y plane, texels tinted by the colour,
//   mirrored by flipX / flipY (as in the cameras' own sprite pass, engine/render/sprite.h).
// - ParticleSystem, while living: kParticleQuads camera-facing squares of startSize in
//   startColor spreading out and fading over each second of the system's clock.
// Opaque meshes go first with depth writes; then, blended and depth-tested, everything else
// (meshes whose colour has alpha below 1, lines, sprites, particles) by sortingOrder, then
// farther first, then in registry order.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/display/framebuffer.h"

namespace engine {

class Camera;
class CameraView;
class Component;
class MeshRenderer;
class LineRenderer;
class SpriteRenderer;
class ParticleSystem;

inline constexpr float kAmbientLight = 0.45f;
inline constexpr float kSunLight = 0.55f;
// Towards the sun: above, a little to the right and behind the usual camera.
inline constexpr glm::vec3 kSunDirection{0.35f, 0.8f, -0.45f};
inline constexpr int kParticleQuads = 6;

class ScenePainter {
public:
    void Paint(const Camera& camera, Framebuffer& target, float scale);

private:
    enum class Kind : uint8_t { Mesh, Line, Sprite, Particles };
    struct Item {
        Kind kind;
        Component* component;
        int order;
        float distance;
        uint32_t sequence;
    };
    void DrawMesh(MeshRenderer& renderer, const CameraView& view, Framebuffer& target,
                  bool transparent_pass);
    void DrawLine(LineRenderer& line, const CameraView& view, Framebuffer& target);
    void DrawSprite(SpriteRenderer& sprite, const CameraView& view, Framebuffer& target);
    void DrawParticles(ParticleSystem& system, const CameraView& view, Framebuffer& target);

    std::vector<Item> transparent_;
    std::vector<glm::vec3> world_;  // a mesh's or line's points in world space
    std::vector<glm::vec4> clip_;   // the same in clip space
    std::vector<float> along_;      // a line's fraction of its length at each point
};

}  // namespace engine
