#pragma once
// Sprites: a rectangle of a texture with a pivot, shown by a SpriteRenderer.
// - rect is in texture pixels (bottom-left origin) and must lie inside the texture.
// - The pivot is given normalised to the rect (0.5, 0.5 = its centre) and reported in pixels
//   from the rect's bottom-left corner, like the engines do.
// - pixelsPerUnit sets the world size: a 100 px wide sprite at 100 px/unit is 1 unit wide.
// SpriteRenderer draws in the cameras' software pass (camera.h): the sprite quad in the
// object's local x-y plane, its texels tinted by `color`, mirrored by flipX / flipY,
// alpha-blended over the target; lower sortingOrder first, then farther from the camera first.
// Designer fields of a SpriteRenderer: the renderer's (renderer.h) and "sprite" (a Sprite asset),
// "color", "flipX", "flipY".
#include <array>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/base/asset.h"
#include "engine/render/color.h"
#include "engine/render/rect.h"
#include "engine/render/renderer.h"

namespace engine {

class Texture2D;

class Sprite final : public Asset {
public:
    static constexpr std::string_view kAssetType = "Sprite";

    // Throws std::invalid_argument for a none texture, an empty rect, a rect outside the
    // texture or a pixelsPerUnit <= 0.
    Sprite(Texture2D* texture, const Rect& rect, const glm::vec2& normalized_pivot = {0.5f, 0.5f},
           float pixels_per_unit = 100.0f);
    // Made at run time, owned by the world's render module until destroyed.
    static Sprite* New(Texture2D* texture, const Rect& rect,
                       const glm::vec2& normalized_pivot = {0.5f, 0.5f},
                       float pixels_per_unit = 100.0f);

    std::string_view AssetType() const override { return kAssetType; }
    Texture2D* texture() const;
    const Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return normalized_pivot_ * rect_.size(); }
    const glm::vec2& normalizedPivot() const { return normalized_pivot_; }
    float pixelsPerUnit() const { return pixels_per_unit_; }
    // World-unit size of the quad.
    glm::vec2 size() const { return rect_.size() / pixels_per_unit_; }
    // The quad's corners in the object's local x-y plane (world units, the pivot at the origin):
    // bottom-left, bottom-right, top-right, top-left, matching the rect's texture corners in
    // that order.
    std::array<glm::vec2, 4> LocalCorners() const {
        const glm::vec2 low = -pivot() / pixels_per_unit_;
        const glm::vec2 high = (rect_.size() - pivot()) / pixels_per_unit_;
        return {{{low.x, low.y}, {high.x, low.y}, {high.x, high.y}, {low.x, high.y}}};
    }

private:
    Ref<Texture2D> texture_;
    Rect rect_;
    glm::vec2 normalized_pivot_;
    float pixels_per_unit_;
};

class SpriteRenderer : public Renderer {
    RW_COMPONENT("Engine.SpriteRenderer")

    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* sprite) { sprite_ = Ref<Sprite>(sprite); }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool flipX() const { return flip_x_; }
    bool flipY() const { return flip_y_; }
    void SetFlipX(bool flip) { flip_x_ = flip; }
    void SetFlipY(bool flip) { flip_y_ = flip; }

    void OnActivated() override;
    void OnDeactivated() override;

private:
    Ref<Sprite> sprite_;
    Color color_ = Color::White();
    bool flip_x_ = false;
    bool flip_y_ = false;

public:
    RW_KEYED_FIELD_TABLE(SpriteRenderer, Renderer, RW_FIELD_KEY(SpriteRenderer, "sprite", sprite_),
                         RW_FIELD_KEY(SpriteRenderer, "color", color_),
                         RW_FIELD_KEY(SpriteRenderer, "flipX", flip_x_),
                         RW_FIELD_KEY(SpriteRenderer, "flipY", flip_y_))
};

}  // namespace engine
