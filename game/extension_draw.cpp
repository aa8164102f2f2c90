/*
 * Shapes a line renderer into a flat ring, computing the points locally and setting them together.
 */
#include "game/extension_draw.h"

#include <cmath>
#include <vector>

#include "engine/base/log.h"

namespace Qorv_Rillwright::Scripts::Core::Extension {

void ExtensionDraw::DrawCircle(engine::LineRenderer* line, float radius, float lineWidth,
                               float height) {
    // IsAlive also turns away a renderer that still has an address but is no longer alive.
    if (!line || !line->IsAlive()) {
        engine::Log::Error("ExtensionDraw: DrawCircle was given no line renderer");
        return;
    }
    constexpr float kDegreesToRadians = 0.017453292f;
    line->SetUseWorldSpace(false);
    line->SetStartWidth(lineWidth);
    line->SetEndWidth(lineWidth);
    line->SetPositionCount(kCirclePointCount);
    std::vector<glm::vec3> points(kCirclePointCount);
    for (int i = 0; i < kCirclePointCount; ++i) {
        // Multiplying before the integer division keeps one-degree steps: i = 90 gives 90 degrees,
        // a point near (radius, height, 0).
        const float angle = static_cast<float>(i * 360 / 360) * kDegreesToRadians;
        points[i] = glm::vec3(std::sin(angle) * radius, height, std::cos(angle) * radius);
    }
    line->SetPositions(points);
}

}  // namespace Qorv_Rillwright::Scripts::Core::Extension
