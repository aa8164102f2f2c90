#pragma once
// Drawing helpers for line renderers.
//
// DrawCircle(line, radius, lineWidth, height): makes `line` a closed circle in its own local
// space: world space off, start and end width `lineWidth`, and 361 points, point i at angle
// a = i degrees being (sin a * radius, height, cos a * radius). Point 0 lies on local +z, the
// points run towards +x, and point 360 repeats point 0 to close the ring. All points are handed
// over in one call. A none line is one error line and nothing else.
#include "engine/render/line_renderer.h"

namespace Qorv_Rillwright::Scripts::Core::Extension {

class ExtensionDraw {
public:
    ExtensionDraw() = delete;

    static constexpr int kCirclePointCount = 361;

    static void DrawCircle(engine::LineRenderer* line, float radius, float lineWidth, float height);
};

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
