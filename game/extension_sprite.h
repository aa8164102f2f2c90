#pragma once
// Alpha-only colour changes: red, green and blue are kept, alpha is replaced.
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace Qorv_Rillwright::Scripts::Core::Extension {

class ExtensionSprite {
public:
    ExtensionSprite() = delete;

    static void SetAlpha(engine::SpriteRenderer& renderer, float alpha);
    // UI images (any UI graphic's tint).
    static void SetAlpha(engine::Graphic& image, float alpha);
    static engine::Color SetAlpha(engine::Color color, float alpha);
};

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
