#pragma once
// A text dump of a UI tree, for debugging and tests. One line per object, depth-first in child
// order, inactive objects included, each indented two spaces per level below `root`:
//
//   <name>[ (inactive)][ [x,y wxh]]{ <Type>[[disabled]](<state>)}
//
// - "(inactive)" marks an object whose own active switch is off.
// - [x,y wxh] is the world rect of its RectTransform (screen pixels on an overlay canvas):
//   minimum corner, width and height; absent without a RectTransform.
// - Then each UI component in component order with its state, e.g.
//   Canvas(order=0 scale=1), Image(sprite=Logo color=FFFFFFFF raycast=1 fill=0.5),
//   Text(text="Hi" font=none size=36 color=FFFFFFFF raycast=1), Button(interactable=1),
//   Toggle(on=1 interactable=1 group=Tabs), CanvasGroup(alpha=1 interactable=1
//   blocksRaycasts=1); "[disabled]" follows the type of a disabled component.
// Numbers print with up to three decimals, trailing zeros dropped.
#include <string>
#include <vector>

#include "engine/base/object.h"

namespace engine {

std::vector<std::string> UiDumpLines(Object& root);
// The lines joined, each ending with '\n'.
std::string UiDump(Object& root);

}  // namespace engine
