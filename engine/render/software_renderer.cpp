/*
 * Turns the active sprites into screen-space quads in paint order, then fills each quad into a
 * pixel buffer on the CPU. CollectSpriteDraws comes first: it filters by activity and layer, has
 * Project fill one Candidate per sprite, sorts them and moves the finished draws to the caller.
 * RasterizeSprite then needs neither camera nor renderer, since a draw carries its own corners,
 * tint, clip and texel snapshot. Draws must be rasterized in list order, because each one blends
 * over what the target already holds.
 */
#include "engine/render/software_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

#include "engine/base/object.h"
#include "engine/base/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// Barycentric weights of a triangle as affine functions of the pixel position.
struct Triangle {
    float wx[3], wy[3], w0[3];
    glm::vec2 uv[3];
    bool valid = false;

    Triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& ua,
             const glm::vec2& ub, const glm::vec2& uc)
        : uv{ua, ub, uc} {
        // Twice the signed area; corners (0,0), (4,0), (0,4) give 16. Dividing by the signed value
        // makes inside weights positive for either winding, so a quad seen from behind still
        // fills.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // A quad seen edge-on has no area. `valid` then stays false and At rejects every point, so
        // the unset weights are not read.
        if (std::fabs(area) < 1e-12f) return;
        // Edge i lies opposite corner i, so w[i] is the weight of uv[i]: the edge from b to c
        // gives the weight of a.
        const glm::vec2 from[3] = {b, c, a}, to[3] = {c, a, b};
        for (int i = 0; i < 3; ++i) {
            // Edge(from, to, p) / area, expanded.
            wx[i] = -(to[i].y - from[i].y) / area;
            wy[i] = (to[i].x - from[i].x) / area;
            w0[i] = -(wx[i] * from[i].x + wy[i] * from[i].y);
        }
        valid = true;
    }
    bool At(float px, float py, glm::vec2& out) const {
        if (!valid) return false;
        // Accepts centres a rounding error outside an edge, so that no gap opens along the
        // diagonal shared by a quad's two triangles.
        constexpr float kSlack = -1e-6f;
        float w[3];
        for (int i = 0; i < 3; ++i) {
            w[i] = wx[i] * px + wy[i] * py + w0[i];
            if (w[i] < kSlack) return false;
        }
        out = uv[0] * w[0] + uv[1] * w[1] + uv[2] * w[2];
        return true;
    }
};

struct Candidate {
    SpriteDraw draw;
    int order;
    float depth;
    size_t sequence;  // position in the sprite list, so that equal keys keep their order
};

// Fills everything in `out` but its sequence. It can return false with `out` half written, so the
// caller has to drop the entry then.
bool Project(const Camera& camera, const SpriteRenderer& renderer, Candidate& out) {
    const Sprite* sprite = renderer.sprite();
    const Texture2D* texture = sprite ? sprite->texture() : nullptr;
    if (!texture) return false;
    const Rect& r = sprite->rect();
    const std::array<glm::vec2, 4> local = sprite->LocalCorners();
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Transform& t = renderer.transform();
    float depth_sum = 0.0f;
    SpriteDraw& draw = out.draw;
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 screen =
            camera.WorldToScreenPoint(t.TransformPoint(glm::vec3(local[i], 0.0f)));
        if (!camera.orthographic() && screen.z <= camera.nearClipPlane()) return false;
        glm::vec2 tex = uv[i];
        if (renderer.flipX()) tex.x = 1.0f - tex.x;
        if (renderer.flipY()) tex.y = 1.0f - tex.y;
        draw.screen[i] = {screen.x, screen.y};
        draw.uv[i] = tex;
        depth_sum += screen.z;
    }
    draw.tint = renderer.color();
    draw.source_rect = r;
    draw.filter = texture->sampleFilter();
    // Shares the uploaded pixels, so a later Apply on the texture does not change this draw.
    draw.texels = texture->uploadedSnapshot();
    draw.clip = camera.pixelRect();
    out.order = renderer.sortingOrder();
    out.depth = depth_sum * 0.25f;
    return true;
}

Color BlendOver(const Color& src, const Color& dst) {
    const float a = std::clamp(src.a, 0.0f, 1.0f);
    return {src.r * a + dst.r * (1.0f - a), src.g * a + dst.g * (1.0f - a),
            src.b * a + dst.b * (1.0f - a), a + dst.a * (1.0f - a)};
}

}  // namespace

void CollectSpriteDraws(const Camera& camera, RefList<SpriteRenderer>& sprites,
                        std::vector<SpriteDraw>& out) {
    // Kept from call to call: the pass runs for every camera every frame. Nothing it calls
    // comes back here.
    static thread_local std::vector<Candidate> candidates;
    candidates.clear();
    size_t sequence = 0;
    sprites.ForEachLive([&](const SpriteRenderer& renderer) {
        ++sequence;
        if (!renderer.isActiveAndEnabled()) return;
        if (!(camera.cullingMask() & (1u << renderer.gameObject().layer()))) return;
        Candidate& c = candidates.emplace_back();
        c.sequence = sequence;
        if (!Project(camera, renderer, c)) candidates.pop_back();
    });
    // std::sort is not stable; the sequence as last key keeps sprites of equal order and depth
    // from swapping between frames.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    out.clear();
    for (Candidate& c : candidates)
        out.push_back(std::move(c.draw));
    candidates.clear();
}

void RasterizeSprite(const SpriteDraw& draw, PixelBuffer& target) {
    const PixelBuffer& texels = *draw.texels;
    if (texels.empty()) return;
    const auto& s = draw.screen;
    float min_x = s[0].x, max_x = s[0].x, min_y = s[0].y, max_y = s[0].y;
    for (const glm::vec2& p : s) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    const Rect& clip = draw.clip;
    // Whole pixels touched by both quad and clip, cut to the target. A quad from x 2.6 to 5.2
    // gives pixels 2 to 5; the centre tests below then reject 2 (2.5) and 5 (5.5).
    const int px0 = std::max(static_cast<int>(std::floor(std::max(min_x, clip.xMin()))), 0);
    const int py0 = std::max(static_cast<int>(std::floor(std::max(min_y, clip.yMin()))), 0);
    const int px1 =
        std::min(static_cast<int>(std::ceil(std::min(max_x, clip.xMax()))), target.width());
    const int py1 =
        std::min(static_cast<int>(std::ceil(std::min(max_y, clip.yMax()))), target.height());
    const Triangle first(s[0], s[1], s[2], draw.uv[0], draw.uv[1], draw.uv[2]);
    const Triangle second(s[0], s[2], s[3], draw.uv[0], draw.uv[2], draw.uv[3]);
    const float tw = static_cast<float>(texels.width()), th = static_cast<float>(texels.height());
    const Rect& r = draw.source_rect;
    for (int y = py0; y < py1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        // Half-open, so a pixel centre on the border of two adjoining clips is painted for one of
        // them, not both.
        if (py < clip.yMin() || py >= clip.yMax()) continue;
        for (int x = px0; x < px1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            if (px < clip.xMin() || px >= clip.xMax()) continue;
            glm::vec2 uv;
            // The second triangle is tried only when the first misses, so a centre on the diagonal
            // is blended once.
            if (!first.At(px, py, uv) && !second.At(px, py, uv)) continue;
            // Maps quad coordinates into the sprite's part of the texture: with r.x 32, width 16
            // and a 64-pixel texture, 0.5 becomes 40 / 64 = 0.625. The clamp undoes the small
            // overshoot that kSlack permits.
            const float u = (r.x + std::clamp(uv.x, 0.0f, 1.0f) * r.width) / tw;
            const float v = (r.y + std::clamp(uv.y, 0.0f, 1.0f) * r.height) / th;
            const Color texel = texels.Sample(u, v, draw.filter) * draw.tint;
            target.Set(x, y, BlendOver(texel, target.Get(x, y)));
        }
    }
}

}  // namespace engine
