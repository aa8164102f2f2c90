#pragma once
// The cameras' software sprite pass (rules in sprite.h and camera.h). Each sprite quad is
// projected through the camera and filled as two triangles; texture coordinates are
// interpolated linearly in screen space (no perspective correction), texels are sampled with
// the texture's filter from its uploaded pixels, and the result is blended "source over". A
// sprite with a corner at or behind the near plane of a perspective camera is skipped.
#include <vector>

#include "engine/render/ref_list.h"
#include "engine/render/render_surface.h"

namespace engine {

class Camera;
class SpriteRenderer;

// The draws of the visible sprites in paint order, clipped to the camera's pixel rect, into
// `out` (cleared first), which the caller keeps so that a frame's pass allocates nothing once it
// has grown.
void CollectSpriteDraws(const Camera& camera, RefList<SpriteRenderer>& sprites,
                        std::vector<SpriteDraw>& out);
void RasterizeSprite(const SpriteDraw& draw, PixelBuffer& target);

}  // namespace engine
