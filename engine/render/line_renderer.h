#pragma once
// A poly-line: a list of points, either in world space or in the renderer's local space, with a
// width and colour at each end. The picture painter (engine/display) draws it as a flat ribbon
// facing the camera, colours blended from start to end along its length and tinted by the
// material's "_Color" when it has one.
// - A new line has two points, (0, 0, 0) and (0, 0, 1), widths 1, white ends, world space.
// - SetPositionCount keeps the first points and adds zero points at the end.
// - SetPositions writes the first min(positionCount, size) points and leaves the count alone.
// - SetPosition / GetPosition outside 0..positionCount-1 log an error (GetPosition gives zero).
// Designer fields: the renderer's (renderer.h) and "useWorldSpace", "loop", "startWidth",
// "endWidth" (not negative), "startColor", "endColor", "positions" ([[x, y, z], ...]).
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/color.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    RW_COMPONENT("Engine.LineRenderer")

    bool useWorldSpace() const { return use_world_space_; }
    void SetUseWorldSpace(bool world) { use_world_space_ = world; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    float startWidth() const { return start_width_; }
    float endWidth() const { return end_width_; }
    void SetStartWidth(float w) { start_width_ = w; }
    void SetEndWidth(float w) { end_width_ = w; }
    // Width at fraction t (0 = start, 1 = end) of the line, interpolated linearly.
    float WidthAt(float t) const;

    const Color& startColor() const { return start_color_; }
    const Color& endColor() const { return end_color_; }
    void SetStartColor(const Color& c) { start_color_ = c; }
    void SetEndColor(const Color& c) { end_color_ = c; }

    int positionCount() const { return static_cast<int>(points_.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    // Returns how many points were written.
    int SetPositions(const std::vector<glm::vec3>& positions);
    const std::vector<glm::vec3>& positions() const { return points_; }
    // The point in world space (through the transform when the line is in local space).
    glm::vec3 WorldPosition(int index) const;

    void OnActivated() override;
    void OnDeactivated() override;

private:
    bool use_world_space_ = true;
    bool loop_ = false;
    float start_width_ = 1.0f;
    float end_width_ = 1.0f;
    Color start_color_ = Color::White();
    Color end_color_ = Color::White();
    std::vector<glm::vec3> points_{glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f)};

public:
    RW_KEYED_FIELD_TABLE(
        LineRenderer, Renderer, RW_FIELD_KEY(LineRenderer, "useWorldSpace", use_world_space_),
        RW_FIELD_KEY(LineRenderer, "loop", loop_),
        RW_FIELD_CHECKED(LineRenderer, "startWidth", start_width_, fieldcheck::NonNegative),
        RW_FIELD_CHECKED(LineRenderer, "endWidth", end_width_, fieldcheck::NonNegative),
        RW_FIELD_KEY(LineRenderer, "startColor", start_color_),
        RW_FIELD_KEY(LineRenderer, "endColor", end_color_),
        RW_FIELD_KEY(LineRenderer, "positions", points_))
};

}  // namespace engine
