/*
 * Finds a graphic's layout rect and canvas, looked up afresh on each call so that re-parenting is
 * followed, and formats the state text derived graphics share.
 */
#include "engine/ui/graphic.h"

#include "engine/base/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

std::string Graphic::GraphicState() const {
    return "color=" + ColorUtility::ToHtmlStringRGBA(color_) +
           " raycast=" + ui_format::Flag(raycast_target_);
}

}  // namespace engine
