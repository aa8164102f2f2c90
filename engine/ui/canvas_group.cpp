/*
 * Combines the canvas groups on an object and its ancestors into one alpha and two flags. Alphas
 * multiply, so 0.5 under 0.5 gives 0.25, and one false switches a flag off.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "engine/base/transform.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    // NaN is handled first because std::clamp would let it through.
    alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

CanvasGroup::Effective CanvasGroup::EffectiveAt(const Object& object) {
    Effective e;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            e.alpha *= g->alpha_;
            e.interactable = e.interactable && g->interactable_;
            e.blocksRaycasts = e.blocksRaycasts && g->blocks_raycasts_;
            stop = stop || g->ignore_parent_groups_;
        }
        // Checked after the inner loop, so the object's other groups still count.
        if (stop) break;
    }
    return e;
}

std::string CanvasGroup::DumpState() const {
    return "alpha=" + ui_format::Number(alpha_) +
           " interactable=" + ui_format::Flag(interactable_) +
           " blocksRaycasts=" + ui_format::Flag(blocks_raycasts_) +
           (ignore_parent_groups_ ? " ignoreParentGroups=1" : "");
}

}  // namespace engine
