#pragma once
// Hit testing of UI graphics at a screen point, over the current world.
//
// Candidates: every Graphic (engine/ui/graphic.h) that is enabled on an active object, has
// raycastTarget set and a RectTransform containing the point, lies under a root canvas with
// every canvas on its way up enabled, and whose effective canvas-group state blocks raycasts.
// Results are ordered topmost first: higher canvas sort order first, then later in drawing
// order (a depth-first walk of each root canvas in child order, root canvases of equal order in
// creation order): children above their parents, later siblings above earlier ones.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/handle.h"
#include "engine/base/object.h"

namespace engine {

class Graphic;
class Canvas;

struct RaycastResult {
    Ref<Object> gameObject;
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;  // the nearest canvas of the graphic
    int sortingOrder = 0;
    int depth = 0;  // position in drawing order (higher is drawn later)
    glm::vec2 screenPosition{0.0f};
};

std::vector<RaycastResult> RaycastUi(const glm::vec2& screen_point);

}  // namespace engine
