#pragma once
// Layout rectangles of UI objects, in the common anchored model.
//
// - The rectangle lives in the object's local x-y plane with the pivot at the local origin:
//   rect() = (-pivot * size, size).
// - size = parentSize * (anchorMax - anchorMin) + sizeDelta, where parentSize is the size of the
//   parent object's RectTransform; without one (a root canvas, a loose object) size = sizeDelta.
// - anchoredPosition is the pivot's position relative to the anchor reference point, the point
//   lerp(anchorMin, anchorMax, pivot) of the parent's rect (without a parent rect, the parent's
//   origin). It is the stored layout value; the Transform's local x and y follow it (z is left
//   alone): local = reference + anchoredPosition. When the parent's size changes (resize,
//   re-parenting, instantiation under another rect), the rect keeps its anchoredPosition and its
//   Transform moves, so children follow their anchors.
// - Moving the Transform directly (SetPosition, SetLocalPosition, a re-parent that keeps the
//   world placement) is adopted: the anchoredPosition becomes what the new local position
//   implies. A rect added to an object adopts its current local position; CreateUiObject starts
//   at anchoredPosition (0, 0).
// - The Transform is brought up to date whenever this rect or an ancestor rect is read or
//   changed through RectTransform, when the rect is activated, and in each late-frame phase.
//   On an overlay canvas world positions are screen pixels (origin bottom-left).
// Designer fields: anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition (when given it wins
// over the transform's position in the file).
#include <array>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/component.h"
#include "engine/base/object.h"
#include "engine/render/rect.h"
#include "engine/ui/ui_fields.h"

namespace engine {

class RectTransform final : public Component {
    RW_COMPONENT("Engine.UI.RectTransform")

    const glm::vec2& anchorMin() const { return anchor_min_; }
    const glm::vec2& anchorMax() const { return anchor_max_; }
    const glm::vec2& pivot() const { return pivot_; }
    const glm::vec2& sizeDelta() const { return size_delta_; }
    void SetPivot(const glm::vec2& value);
    void SetSizeDelta(const glm::vec2& value);
    // Anchors, pivot and size delta at once (one layout pass).
    void SetLayout(const glm::vec2& anchor_min, const glm::vec2& anchor_max, const glm::vec2& pivot,
                   const glm::vec2& size_delta);

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(const glm::vec2& value);

    glm::vec2 size() const;
    // Sets sizeDelta so that size() becomes `size` under the current anchors.
    void SetSize(const glm::vec2& size);
    // Local rect, pivot at the origin.
    Rect rect() const;
    // The parent object's RectTransform, if any.
    RectTransform* parentRect() const;

    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> worldCorners() const;
    // Bounds of the world corners in x-y: screen pixels on an overlay canvas.
    Rect worldRect() const;
    // A screen point in this rect's local plane (rotations about the view axis supported).
    glm::vec2 ScreenPointToLocal(const glm::vec2& screen_point) const;
    // Minimum edges inclusive, maximum edges exclusive.
    bool ContainsScreenPoint(const glm::vec2& screen_point) const;

    static RectTransform* Of(const Object& object) { return object.GetComponent<RectTransform>(); }

    void OnActivated() override { ReconcileUp(); }
    void OnLateFrame() override { Reconcile(); }

private:
    glm::vec2 AnchorReference() const;
    // Brings anchoredPosition and the Transform's local position into agreement (see above).
    void Reconcile() const;
    // Reconciles the ancestor rects, top-down, then this one (world positions depend on them).
    void ReconcileUp() const;
    template <class F>
    void ChangeLayout(F&& change);
    void OnAfterRestore();
    void OnBeforeStore();

    glm::vec2 anchor_min_{0.5f, 0.5f};
    glm::vec2 anchor_max_{0.5f, 0.5f};
    glm::vec2 pivot_{0.5f, 0.5f};
    glm::vec2 size_delta_{100.0f, 100.0f};
    mutable glm::vec2 anchored_{0.0f, 0.0f};
    // The local x, y last written or adopted; a different one means the Transform was moved.
    mutable glm::vec2 synced_local_{0.0f, 0.0f};
    mutable bool synced_ = false;
    // Set once an anchored position was given (code or designer data); until then the first
    // sync adopts the Transform's position.
    mutable bool anchored_given_ = false;
    // The anchored position as designer data gives it (NaN: not given).
    glm::vec2 designer_anchored_;

public:
    RectTransform();
    RW_UI_FIELDS(RectTransform, void, RW_UI_FIELD(RectTransform, "anchorMin", anchor_min_),
                 RW_UI_FIELD(RectTransform, "anchorMax", anchor_max_),
                 RW_UI_FIELD(RectTransform, "pivot", pivot_),
                 RW_UI_FIELD(RectTransform, "sizeDelta", size_delta_),
                 RW_UI_FIELD(RectTransform, "anchoredPosition", designer_anchored_))
};

// A new active object with a RectTransform, under `parent` (local placement) when given.
Object* CreateUiObject(std::string name, Transform* parent = nullptr);

}  // namespace engine
