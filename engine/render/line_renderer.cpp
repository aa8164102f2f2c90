/*
 * Edits the points of a poly-line and keeps the line in the render module's registry while it is
 * active. Among these methods only SetPositionCount changes the number of points; the other
 * setters write within the current count, so it has to be raised first.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/base/transform.h"
#include "engine/render/render_module.h"

namespace engine {

float LineRenderer::WidthAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return start_width_ + (end_width_ - start_width_) * t;
}

void LineRenderer::SetPositionCount(int count) {
    points_.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    // With no points every index is refused, and the message then reads 0..-1.
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer on '" + name() + "': SetPosition index " + std::to_string(index) +
                   " is outside 0.." + std::to_string(positionCount() - 1));
        return;
    }
    points_[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer on '" + name() + "': GetPosition index " + std::to_string(index) +
                   " is outside 0.." + std::to_string(positionCount() - 1));
        return glm::vec3(0.0f);
    }
    return points_[static_cast<size_t>(index)];
}

int LineRenderer::SetPositions(const std::vector<glm::vec3>& positions) {
    // With 2 points held and 5 given, the first 2 are written and 2 is returned.
    const size_t n = std::min(points_.size(), positions.size());
    std::copy_n(positions.begin(), n, points_.begin());
    return static_cast<int>(n);
}

glm::vec3 LineRenderer::WorldPosition(int index) const {
    // A bad index is logged there, and the zero it yields still goes through the transform for a
    // local-space line.
    const glm::vec3 p = GetPosition(index);
    return use_world_space_ ? p : transform().TransformPoint(p);
}

void LineRenderer::OnActivated() {
    Render::Module().lineRenderers().Add(this);
}

void LineRenderer::OnDeactivated() {
    Render::Module().lineRenderers().Remove(this);
}

}  // namespace engine
