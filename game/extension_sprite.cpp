/*
 * Both component overloads read the current colour, pass it by value through the Color overload
 * that swaps the alpha, and write the result back with SetColor.
 */
#include "game/extension_sprite.h"

namespace Qorv_Rillwright::Scripts::Core::Extension {

void ExtensionSprite::SetAlpha(engine::SpriteRenderer& renderer, float alpha) {
    renderer.SetColor(SetAlpha(renderer.color(), alpha));
}

void ExtensionSprite::SetAlpha(engine::Graphic& image, float alpha) {
    image.SetColor(SetAlpha(image.color(), alpha));
}

engine::Color ExtensionSprite::SetAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
