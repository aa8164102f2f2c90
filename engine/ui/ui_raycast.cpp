/*
 * Finds the graphics under a screen point by walking each active root canvas depth-first, then
 * sorts the hits topmost first. One Walk is shared by all roots, so its depth counter gives a
 * single drawing order across them.
 */
#include "engine/ui/ui_raycast.h"

#include <algorithm>

#include "engine/base/transform.h"
#include "engine/base/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/created_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

struct Walk {
    glm::vec2 point;
    int next_depth = 0;
    std::vector<RaycastResult> hits;
};

void Visit(Object& object, const Canvas* canvas, Walk& walk) {
    if (!object.activeInHierarchy()) return;
    if (auto* c = object.GetComponent<Canvas>()) {
        // Applies to nested canvases too; an enabled one becomes the canvas recorded for the hits
        // below it.
        if (!c->enabled()) return;  // a disabled canvas hides its subtree
        canvas = c;
    }
    // Counted for every visited object, hit or not, and shared by all graphics on it.
    const int depth = walk.next_depth++;
    for (Graphic* g : object.GetComponents<Graphic>()) {
        if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt || !rt->ContainsScreenPoint(walk.point)) continue;
        if (!CanvasGroup::EffectiveAt(object).blocksRaycasts) continue;
        RaycastResult r;
        r.gameObject = &object;
        r.graphic = g;
        r.canvas = canvas;
        r.sortingOrder = canvas->effectiveSortingOrder();
        r.depth = depth;
        r.screenPosition = walk.point;
        walk.hits.push_back(r);
    }
    // Children are tested even when this object was missed, since they may reach outside its rect.
    for (Transform* child : object.transform().children())
        Visit(child->gameObject(), canvas, walk);
}

}  // namespace

std::vector<RaycastResult> RaycastUi(const glm::vec2& screen_point) {
    Walk walk;
    walk.point = screen_point;
    if (!World::HasCurrent()) return {};
    std::vector<Canvas*> roots;
    CreatedList<Canvas>::Current().FindIf([&](Canvas& c) {
        if (c.isRootCanvas() && c.isActiveAndEnabled()) roots.push_back(&c);
        return false;
    });
    // Roots of equal order keep their listed order. If the first uses depths 0 to 4, the second
    // starts at 5, so its hits come first in the result when their sorting orders tie.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    for (Canvas* root : roots)
        Visit(root->gameObject(), root, walk);
    std::stable_sort(walk.hits.begin(), walk.hits.end(),
                     [](const RaycastResult& a, const RaycastResult& b) {
                         if (a.sortingOrder != b.sortingOrder)
                             return a.sortingOrder > b.sortingOrder;
                         return a.depth > b.depth;
                     });
    return walk.hits;
}

}  // namespace engine
