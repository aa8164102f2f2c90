/*
 * Fills triangles and coverage masks pixel by pixel within a box clipped to the target. A triangle
 * is snapped to fixed point and turned to one winding, then three edge values are stepped across
 * its box; their signs decide coverage, and divided by the area they become the weights for depth,
 * colour and uv. Quads are two such triangles. Masks skip the geometry and depth and share only
 * the blending.
 */
#include "engine/display/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {
namespace {

constexpr int kSubpixelBits = 8;
constexpr int64_t kSubpixel = int64_t{1} << kSubpixelBits;
// Positions beyond this many pixels from the origin are not drawn (the callers clip first).
constexpr float kMaxCoordinate = 1 << 20;

struct FixedPoint {
    int64_t x, y;
};

FixedPoint Snap(const glm::vec2& p) {
    // Rounds to the nearest 1/256: 10.3 * 256 = 2636.8 becomes 2637. Equal input positions snap to
    // equal points, which shared edges rely on.
    return {static_cast<int64_t>(std::llround(p.x * kSubpixel)),
            static_cast<int64_t>(std::llround(p.y * kSubpixel))};
}

// Twice the signed area of (a, b, p): positive when p lies to the left of a -> b.
int64_t Edge(const FixedPoint& a, const FixedPoint& b, int64_t px, int64_t py) {
    // Usable keeps snapped coordinates within 2^28, so differences stay within 2^29 and this
    // result within about 2^59, inside int64_t.
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// A pixel centre exactly on an edge belongs to the triangle for which the edge runs downwards,
// or rightwards when level; the neighbour across the edge runs it the other way.
bool OwnsEdge(const FixedPoint& a, const FixedPoint& b) {
    const int64_t dy = b.y - a.y;
    return dy < 0 || (dy == 0 && b.x > a.x);
}

Color Blend(const Color& src, const PixelRGBA& dst_pixel) {
    const Color dst = ToColor(dst_pixel);
    const float a = std::clamp(src.a, 0.0f, 1.0f);
    // The destination is taken as not premultiplied by its alpha. Over an opaque pixel the alpha
    // stays 1: with a source alpha of 0.5 it is 0.5 + 1 * 0.5.
    return {src.r * a + dst.r * (1.0f - a), src.g * a + dst.g * (1.0f - a),
            src.b * a + dst.b * (1.0f - a), a + dst.a * (1.0f - a)};
}

bool Usable(const RasterVertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y) &&
           std::fabs(v.position.x) < kMaxCoordinate && std::fabs(v.position.y) < kMaxCoordinate;
}

}  // namespace

PixelBox PixelBox::Intersect(const PixelBox& o) const {
    // Boxes that do not overlap give reversed bounds, which empty() recognises.
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void DrawTriangle(Framebuffer& target, const RasterVertex& a, const RasterVertex& b_in,
                  const RasterVertex& c_in, const RasterState& state) {
    // Must come before Snap, since converting NaN or a huge value to an integer has no useful
    // result.
    if (!Usable(a) || !Usable(b_in) || !Usable(c_in)) return;
    const RasterVertex* v[3] = {&a, &b_in, &c_in};
    FixedPoint p[3] = {Snap(a.position), Snap(b_in.position), Snap(c_in.position)};
    int64_t area = Edge(p[0], p[1], p[2].x, p[2].y);
    // Also keeps the division by the area below from dividing by zero.
    if (area == 0) return;
    // With the area positive, inside means that all three edge values are non-negative. Vertices
    // and snapped points are swapped together so that each weight still belongs to its vertex.
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(p[1], p[2]);
        area = -area;
    }
    // The shift rounds down, also below zero, and the + 1 makes the upper bound exclusive: x from
    // 2.5 to 5.25 is 640 to 1344 in fixed point, giving columns 2 to 5.
    const PixelBox box =
        state.clip.Intersect({0, 0, target.width(), target.height()})
            .Intersect(
                {static_cast<int>(std::min({p[0].x, p[1].x, p[2].x}) >> kSubpixelBits),
                 static_cast<int>(std::min({p[0].y, p[1].y, p[2].y}) >> kSubpixelBits),
                 static_cast<int>((std::max({p[0].x, p[1].x, p[2].x}) >> kSubpixelBits) + 1),
                 static_cast<int>((std::max({p[0].y, p[1].y, p[2].y}) >> kSubpixelBits) + 1)});
    if (box.empty()) return;

    // Edge i is the one opposite vertex i; its value is vertex i's barycentric weight.
    const int from[3] = {1, 2, 0}, to[3] = {2, 0, 1};
    int64_t row_start[3], step_x[3], step_y[3];
    // Half a pixel is added because coverage is tested at pixel centres.
    const int64_t px0 = box.x0 * kSubpixel + kSubpixel / 2;
    const int64_t py0 = box.y0 * kSubpixel + kSubpixel / 2;
    for (int i = 0; i < 3; ++i) {
        const FixedPoint& e0 = p[from[i]];
        const FixedPoint& e1 = p[to[i]];
        // A centre exactly on an edge has the value 0. Subtracting 1 on an edge that is not owned
        // makes it negative, so only one of two neighbouring triangles draws that pixel.
        row_start[i] = Edge(e0, e1, px0, py0) - (OwnsEdge(e0, e1) ? 0 : 1);
        // Edge is linear in the point, so moving one pixel changes it by a constant and the loops
        // need only additions.
        step_x[i] = -(e1.y - e0.y) * kSubpixel;
        step_y[i] = (e1.x - e0.x) * kSubpixel;
    }

    const double inv_area = 1.0 / static_cast<double>(area);
    const bool flat = !state.texture && v[0]->color == v[1]->color && v[1]->color == v[2]->color;
    for (int y = box.y0; y < box.y1; ++y) {
        int64_t w[3] = {row_start[0], row_start[1], row_start[2]};
        for (int x = box.x0; x < box.x1; ++x) {
            // The OR has its sign bit set if any of the three values is negative, so one
            // comparison tests all the edges.
            if ((w[0] | w[1] | w[2]) >= 0) {
                const float l[3] = {static_cast<float>(w[0] * inv_area),
                                    static_cast<float>(w[1] * inv_area),
                                    static_cast<float>(w[2] * inv_area)};
                const float depth = l[0] * v[0]->depth + l[1] * v[1]->depth + l[2] * v[2]->depth;
                float& stored = target.depthAt(x, y);
                // The comparison is strict: at equal depth and a bias of 1 the surface drawn first
                // stays, and a cleared pixel accepts only depths above 0.
                if (!state.depthTest || depth * state.depthBias > stored) {
                    Color src = v[0]->color;
                    if (!flat) {
                        float pw[3], sum = 0.0f;
                        for (int i = 0; i < 3; ++i) {
                            // Weights that are linear on the screen are scaled by 1 / w and
                            // normalised again, which keeps textures straight on tilted surfaces.
                            // With equal perspective values they stay as they were, apart from
                            // rounding.
                            pw[i] = l[i] * v[i]->perspective;
                            sum += pw[i];
                        }
                        const float inv = sum != 0.0f ? 1.0f / sum : 0.0f;
                        for (float& weight : pw)
                            weight *= inv;
                        src = v[0]->color * pw[0] + v[1]->color * pw[1] + v[2]->color * pw[2];
                        if (state.texture) {
                            const glm::vec2 uv =
                                v[0]->uv * pw[0] + v[1]->uv * pw[1] + v[2]->uv * pw[2];
                            src = src * state.texture->Sample(uv.x, uv.y, state.filter);
                        }
                    }
                    PixelRGBA& dst = target.at(x, y);
                    if (state.blend) {
                        dst = ToPixel(Blend(src, dst));
                    } else {
                        src.a = 1.0f;
                        dst = ToPixel(src);
                    }
                    // Stores the depth without the bias, so later surfaces compare against the
                    // true value.
                    if (state.depthWrite) stored = depth;
                }
            }
            for (int i = 0; i < 3; ++i)
                w[i] += step_x[i];
        }
        for (int i = 0; i < 3; ++i)
            row_start[i] += step_y[i];
    }
}

void DrawQuad(Framebuffer& target, const std::array<RasterVertex, 4>& corners,
              const RasterState& state) {
    DrawTriangle(target, corners[0], corners[1], corners[2], state);
    DrawTriangle(target, corners[0], corners[2], corners[3], state);
}

void BlendCoverage(Framebuffer& target, int x, int y, int mask_width, int mask_height,
                   const uint8_t* coverage, const Color& color, const PixelBox& clip) {
    const PixelBox box = clip.Intersect({0, 0, target.width(), target.height()})
                             .Intersect({x, y, x + mask_width, y + mask_height});
    if (box.empty() || !coverage) return;
    for (int py = box.y0; py < box.y1; ++py) {
        // The mask is stored top row first while py counts upwards: in a mask 10 high placed at y
        // = 5, py 5 reads row 9 and py 14 reads row 0.
        const int mask_row = mask_height - 1 - (py - y);
        const uint8_t* row = coverage + static_cast<size_t>(mask_row) * mask_width;
        for (int px = box.x0; px < box.x1; ++px) {
            const uint8_t c = row[px - x];
            if (c == 0) continue;
            Color src = color;
            // Coverage scales only the alpha, as Blend multiplies the colour by it.
            src.a *= static_cast<float>(c) / 255.0f;
            PixelRGBA& dst = target.at(px, py);
            dst = ToPixel(Blend(src, dst));
        }
    }
}

}  // namespace engine
