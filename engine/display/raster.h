#pragma once
// The rasteriser of the picture: triangles and coverage masks into a Framebuffer.
//
// - Positions are picture pixels from the bottom-left corner. Vertices are snapped to 1/256 of
//   a pixel and edges are tested with exact integer arithmetic at pixel centres, with the
//   usual fill rule (a pixel centre exactly on an edge belongs to the triangle on one side
//   only), so the two triangles of a quad neither gap nor blend their shared edge twice.
//   Either winding is drawn; culling is the caller's.
// - Attributes (colour, texture coordinates) are interpolated perspective-correctly through
//   each vertex's `perspective` (1 / clip w; 1 for flat 2D work); `depth` is interpolated
//   linearly across the screen.
// - With depthTest a pixel is drawn only where depth * depthBias is above the stored depth;
//   depthWrite then stores the pixel's depth.
// - The source colour is the vertex colour times the texel (when a texture is given, sampled
//   with its filter at the interpolated uv, 0..1 across the buffer). Blending is "source
//   over"; without it the colour is written opaque.
#include <array>

#include <glm/vec2.hpp>

#include "engine/display/framebuffer.h"
#include "engine/render/color.h"
#include "engine/render/pixel_buffer.h"

namespace engine {

struct RasterVertex {
    glm::vec2 position{0.0f};
    float depth = 0.0f;
    float perspective = 1.0f;
    Color color = Color::White();
    glm::vec2 uv{0.0f};
};

// Pixels x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    PixelBox Intersect(const PixelBox& o) const;
};

struct RasterState {
    PixelBox clip;
    const PixelBuffer* texture = nullptr;
    SampleFilter filter = SampleFilter::Bilinear;
    bool depthTest = false;
    bool depthWrite = false;
    float depthBias = 1.0f;
    bool blend = true;
};

void DrawTriangle(Framebuffer& target, const RasterVertex& a, const RasterVertex& b,
                  const RasterVertex& c, const RasterState& state);
// Corners in order around the quad: triangles (0, 1, 2) and (0, 2, 3).
void DrawQuad(Framebuffer& target, const std::array<RasterVertex, 4>& corners,
              const RasterState& state);

// Blends `color` over the pixels by a coverage mask of mask_width x mask_height bytes, top row
// first, whose bottom-left pixel lands on (x, y); clipped to `clip`.
void BlendCoverage(Framebuffer& target, int x, int y, int mask_width, int mask_height,
                   const uint8_t* coverage, const Color& color, const PixelBox& clip);

}  // namespace engine
