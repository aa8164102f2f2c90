/*
 * Fits a root screen-space canvas to the screen and answers which sorting order a canvas uses.
 * Activation, an accepted scale change and the late-frame check lead to ApplyScreen, which records
 * the screen size it fitted so that later frames can skip the work. Canvases also enter and leave
 * the world's created list here, which keeps them in creation order.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/render/screen.h"
#include "engine/ui/created_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Starts at the parent, so a canvas never finds itself.
Canvas* ParentCanvas(const Canvas& canvas) {
    Transform* parent = canvas.transform().parent();
    return parent ? parent->gameObject().GetComponentInParent<Canvas>() : nullptr;
}

}  // namespace

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(factor > 0.0f) || !std::isfinite(factor)) {
        Log::Error("Canvas \"" + name() + "\": scale factor must be positive, got " +
                   ui_format::Number(factor));
        return;
    }
    scale_factor_ = factor;
    // Forgets the fitted size, so the late-frame check fits again even if ApplyScreen does not run
    // now.
    applied_screen_ = glm::vec2(0.0f);
    if (isActiveAndEnabled()) ApplyScreen();
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas(*this) == nullptr;
}

int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    // Climbs to the nearest overriding canvas, or else the root: order 5 without override under a
    // root of order 2 gives 2.
    while (!c->override_sorting_) {
        const Canvas* p = ParentCanvas(*c);
        if (!p) break;
        c = p;
    }
    return c->sorting_order_;
}

void Canvas::ApplyScreen() {
    if (render_mode_ == CanvasRenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = RectTransform::Of(gameObject());
    if (!rt) return;
    const glm::vec2 screen(static_cast<float>(Screen::width()),
                           static_cast<float>(Screen::height()));
    applied_screen_ = screen;
    // At 1920x1080 and scale 2 the size is 960x540, which the local scale of 2 brings back to full
    // screen.
    rt->SetLayout({0.0f, 0.0f}, {0.0f, 0.0f}, rt->pivot(), screen / scale_factor_);
    Transform& t = transform();
    t.SetLocalScale({scale_factor_, scale_factor_, 1.0f});
    const glm::vec2 pivot_at = rt->pivot() * screen;
    const glm::vec3 world = t.position();
    if (world.x != pivot_at.x || world.y != pivot_at.y)
        t.SetPosition({pivot_at.x, pivot_at.y, world.z});
}

void Canvas::OnCreated() {
    CreatedList<Canvas>::Current().Add(*this);
}

void Canvas::OnDestroyed() {
    CreatedList<Canvas>::Current().Remove(*this);
}

void Canvas::OnActivated() {
    ApplyScreen();
}

void Canvas::OnLateFrame() {
    const glm::vec2 screen(static_cast<float>(Screen::width()),
                           static_cast<float>(Screen::height()));
    if (screen != applied_screen_) ApplyScreen();
}

void Canvas::OnAfterRestore() {
    // Restored fields bypass SetScaleFactor, and ApplyScreen divides by this value.
    if (scale_factor_ > 0.0f && std::isfinite(scale_factor_)) return;
    Log::Error("Canvas \"" + name() + "\": scale factor must be positive, got " +
               ui_format::Number(scale_factor_) + "; using 1");
    scale_factor_ = 1.0f;
}

std::string Canvas::DumpState() const {
    std::string s =
        "order=" + std::to_string(sorting_order_) + " scale=" + ui_format::Number(scale_factor_);
    if (override_sorting_) s += " override=1";
    if (render_mode_ == CanvasRenderMode::WorldSpace) s += " world=1";
    return s;
}

}  // namespace engine
