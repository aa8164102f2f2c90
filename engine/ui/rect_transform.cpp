/*
 * Computes anchored layout rectangles and keeps each stored anchored position in agreement with
 * its Transform. Sizes and anchor reference points are worked out on demand from the parent rect;
 * only the anchored position and the last agreed local x, y are remembered. Reconcile compares
 * that memory with the Transform to decide which side changed. Reading or setting a placement
 * therefore reconciles the ancestors and this rect first, and a layout change reconciles the whole
 * subtree before and after.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/base/transform.h"

namespace engine {
namespace {

void ReconcileTree(Transform& t, void (*reconcile)(RectTransform&)) {
    if (auto* rt = RectTransform::Of(t.gameObject())) reconcile(*rt);
    for (Transform* child : t.children())
        ReconcileTree(*child, reconcile);
}

}  // namespace

RectTransform::RectTransform() : designer_anchored_(std::numeric_limits<float>::quiet_NaN()) {}

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? Of(parent->gameObject()) : nullptr;
}

glm::vec2 RectTransform::size() const {
    // With a parent 800 wide, anchors 0 and 1 and a delta of -20, the width is 780. Equal anchors
    // cancel the parent's size and leave just the delta.
    if (const RectTransform* p = parentRect())
        return p->size() * (anchor_max_ - anchor_min_) + size_delta_;
    return size_delta_;
}

Rect RectTransform::rect() const {
    const glm::vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* p = parentRect();
    if (!p) return glm::vec2(0.0f);
    const Rect pr = p->rect();
    // A parent 800 wide with pivot 0.5 starts at x = -400. Anchors 0 and 1 with this pivot at 0.25
    // give 0.25, so the reference is -400 + 200 = -200.
    const glm::vec2 anchor = anchor_min_ + (anchor_max_ - anchor_min_) * pivot_;
    return pr.position() + pr.size() * anchor;
}

void RectTransform::Reconcile() const {
    Transform& t = transform();
    const glm::vec3 local = t.localPosition();
    const glm::vec2 local2(local.x, local.y);
    const glm::vec2 reference = AnchorReference();
    // A local position that differs from the remembered one was set from outside, so it wins over
    // anchored_.
    if ((synced_ && local2 != synced_local_) || (!synced_ && !anchored_given_)) {
        anchored_ = local2 - reference;  // the Transform moved (or this rect is new): adopt
        synced_local_ = local2;
        synced_ = true;
        return;
    }
    const glm::vec2 want = reference + anchored_;
    synced_local_ = want;
    synced_ = true;
    if (want != local2) t.SetLocalPosition({want.x, want.y, local.z});
}

void RectTransform::ReconcileUp() const {
    if (const RectTransform* p = parentRect()) p->ReconcileUp();
    Reconcile();
}

glm::vec2 RectTransform::anchoredPosition() const {
    ReconcileUp();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& value) {
    // Takes in a pending Transform move first; otherwise the Reconcile below would detect that
    // move and overwrite the new value.
    ReconcileUp();
    anchored_ = value;
    anchored_given_ = true;
    Reconcile();
}

template <class F>
void RectTransform::ChangeLayout(F&& change) {
    ReconcileUp();
    // Converts moves made before the change against the old layout. The second pass then keeps
    // every anchored position and shifts the Transforms to their new references.
    ReconcileTree(transform(), [](RectTransform& rt) { rt.Reconcile(); });
    change();
    ReconcileTree(transform(), [](RectTransform& rt) { rt.Reconcile(); });
}
void RectTransform::SetPivot(const glm::vec2& value) {
    ChangeLayout([&] { pivot_ = value; });
}
void RectTransform::SetSizeDelta(const glm::vec2& value) {
    if (value == size_delta_) return;
    ChangeLayout([&] { size_delta_ = value; });
}

void RectTransform::SetLayout(const glm::vec2& anchor_min, const glm::vec2& anchor_max,
                              const glm::vec2& pivot, const glm::vec2& size_delta) {
    if (anchor_min == anchor_min_ && anchor_max == anchor_max_ && pivot == pivot_ &&
        size_delta == size_delta_)
        return;
    ChangeLayout([&] {
        anchor_min_ = anchor_min;
        anchor_max_ = anchor_max;
        pivot_ = pivot;
        size_delta_ = size_delta;
    });
}

void RectTransform::SetSize(const glm::vec2& s) {
    const RectTransform* p = parentRect();
    const glm::vec2 parent_size = p ? p->size() : glm::vec2(0.0f);
    // Inverse of size(): parent width 800, anchors 0 and 1 and a wanted width of 300 give a delta
    // of -500.
    SetSizeDelta(s - parent_size * (anchor_max_ - anchor_min_));
}

std::array<glm::vec3, 4> RectTransform::worldCorners() const {
    ReconcileUp();
    const Rect r = rect();
    const Transform& t = transform();
    return {
        t.TransformPoint({r.xMin(), r.yMin(), 0.0f}), t.TransformPoint({r.xMin(), r.yMax(), 0.0f}),
        t.TransformPoint({r.xMax(), r.yMax(), 0.0f}), t.TransformPoint({r.xMax(), r.yMin(), 0.0f})};
}

Rect RectTransform::worldRect() const {
    const auto corners = worldCorners();
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

glm::vec2 RectTransform::ScreenPointToLocal(const glm::vec2& screen_point) const {
    ReconcileUp();
    const Transform& t = transform();
    // Takes the pivot's world z, which puts the point in the rect's plane when the rect faces the
    // view axis.
    return glm::vec2(t.InverseTransformPoint({screen_point.x, screen_point.y, t.position().z}));
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screen_point) const {
    return rect().Contains(ScreenPointToLocal(screen_point));
}

void RectTransform::OnAfterRestore() {
    // NaN in either component means no position was given, so the Transform's own position stands.
    if (std::isfinite(designer_anchored_.x) && std::isfinite(designer_anchored_.y))
        SetAnchoredPosition(designer_anchored_);
}

void RectTransform::OnBeforeStore() {
    // The getter reconciles first, so a Transform move not yet adopted is stored too.
    designer_anchored_ = anchoredPosition();
}

Object* CreateUiObject(std::string name, Transform* parent) {
    Object* o = Object::Create(std::move(name));
    if (parent) o->transform().SetParent(parent, false);
    o->AddComponent<RectTransform>()->SetAnchoredPosition({0.0f, 0.0f});
    return o;
}

}  // namespace engine
