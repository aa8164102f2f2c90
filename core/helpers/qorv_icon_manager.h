#pragma once
// Icons and CPU/GPU texture helpers.
//
// Caches (per world, kept for the whole run; the cached textures belong to the cache):
// - GetIcon(colour, width, height): one width x height texture filled with the colour per exact
//   (r, g, b, a, width, height); the same arguments give the same texture until someone destroys
//   it, after which a new one is made.
// - GetIconAtPath(path): the texture loaded from the resources at `path`. A path that is missing
//   or names something other than a texture gets a blank 1 x 1 texture (the resource loader logs
//   why), and keeps it from then on. A cached texture that has since been destroyed (unloaded)
//   is loaded again.
// Colour text: the HTML colour grammar of engine::ColorUtility (color.h); text that does not
// parse gives the fallback (opaque black unless given).
//
// Texture operations return a new RGBA32 texture without mipmaps, applied, that belongs to the
// caller (destroy it with engine::Destroy). Sources must be readable Texture2Ds: a none or
// non-readable source, or a size that comes out below 1 pixel, throws std::invalid_argument.
// Pixel coordinates have row 0 at the bottom.
// - Rotate(texture, angle): the image turned counter-clockwise by `angle` degrees about its
//   centre, same size; output pixels whose source falls outside the image are transparent black.
//   Each output pixel takes the source pixel under its rotated centre.
// - ResizeTexture(source, mode, scale): width and height times `scale`, rounded to the nearest
//   whole number with ties to even (2.5 -> 2, 3.5 -> 4). Target pixel (tx, ty) samples the source
//   at cx = tx / W * sw, cy = ty / H * sh:
//     Nearest: the pixel at (cx, cy) rounded, ties to even;
//     Biliner: the four pixels around (floor, ceil of cx and cy) blended by the fractions;
//     Average: the mean of the source pixels within half a target pixel of (cx, cy);
//     any other mode value: transparent black.
//   Samples past the last column or row read the last column or row.
// - Resize(source, width, height): scaled by the graphics blit with point sampling. The source's
//   filter mode is left set to Point; the temporary render target is released and the previously
//   active target made active again.
#include <string_view>

#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities {

class QorvIconManager {
public:
    enum class ImageFilterMode { Nearest = 0, Biliner = 1, Average = 2 };

    static engine::Texture2D* GetIcon(const engine::Color& color, int width, int height);
    static engine::Texture2D* GetIconFromHtmlColorString(std::string_view text);
    static engine::Texture2D* GetIconFromHtmlColorString(std::string_view text,
                                                         const engine::Color& fallback);
    static engine::Color GetColorFromHtml(std::string_view text);
    static engine::Color GetColorFromHtml(std::string_view text, const engine::Color& fallback);
    static engine::Texture* GetIconAtPath(std::string_view path);

    static engine::Texture2D* Rotate(const engine::Texture2D* texture, float angle);
    static engine::Texture2D* ResizeTexture(const engine::Texture2D* source, ImageFilterMode mode,
                                            float scale);
    static engine::Texture2D* Resize(engine::Texture* source, int newWidth, int newHeight);

    // (x, y) turned by `angle` degrees: x cos - y sin, and x sin + y cos.
    static float rot_x(float angle, float x, float y);
    static float rot_y(float angle, float x, float y);
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
