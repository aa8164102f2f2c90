/*
 * Validates and creates sprites, and keeps sprite renderers registered with the render module
 * while they are active. A sprite refers to its texture through a Ref and does not own it, so
 * users of texture() must handle none, as the software pass does by skipping the sprite.
 */
#include "engine/render/sprite.h"

#include <memory>
#include <stdexcept>

#include "engine/render/render_module.h"
#include "engine/render/texture.h"

namespace engine {

Sprite::Sprite(Texture2D* texture, const Rect& rect, const glm::vec2& normalized_pivot,
               float pixels_per_unit)
    : texture_(texture),
      rect_(rect),
      normalized_pivot_(normalized_pivot),
      pixels_per_unit_(pixels_per_unit) {
    // This test comes first because the rect checks below read the texture's size.
    if (!texture || !texture->IsAlive()) throw std::invalid_argument("Sprite: the texture is none");
    if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.xMax() > static_cast<float>(texture->width()) ||
        rect.yMax() > static_cast<float>(texture->height()))
        throw std::invalid_argument("Sprite: the rect does not lie inside texture '" +
                                    texture->name() + "'");
    // Written as a negated comparison so that NaN is rejected along with zero and negative values.
    if (!(pixels_per_unit > 0.0f))
        throw std::invalid_argument("Sprite: pixelsPerUnit must be above 0");
}

Sprite* Sprite::New(Texture2D* texture, const Rect& rect, const glm::vec2& normalized_pivot,
                    float pixels_per_unit) {
    return Render::Module().Adopt(
        std::make_unique<Sprite>(texture, rect, normalized_pivot, pixels_per_unit));
}

Texture2D* Sprite::texture() const {
    return texture_.get();
}

void SpriteRenderer::OnActivated() {
    Render::Module().sprites().Add(this);
}

void SpriteRenderer::OnDeactivated() {
    Render::Module().sprites().Remove(this);
}

}  // namespace engine
