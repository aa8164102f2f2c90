#pragma once
// Designer records pairing a sprite with a colour (a tinted icon, a coloured badge...).
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities {

class QorvSpritesUtil {
public:
    struct SpriteWithColor {
        engine::Ref<engine::Sprite> sprite;
        engine::Color color = engine::Color::White();
        RW_FIELDS(SpriteWithColor, sprite, color)
    };
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
