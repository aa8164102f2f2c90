/*
 * Paints the screen-space canvases over the picture. Paint keeps the target, scale and frame in
 * members for the length of the walk, collects and sorts the canvases, then calls Visit on each
 * one's object. Visit goes down the tree, passing the combined group alpha along, and hands each
 * visible graphic to DrawImage or DrawText. The list hidden_ is shared by the whole walk: toggles
 * add to it and later graphics are checked against it. The text cache is swept last, after the
 * texts in use have been marked with this frame.
 */
#include "engine/display/ui_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/base/object.h"
#include "engine/base/transform.h"
#include "engine/display/raster.h"
#include "engine/display/text_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/created_list.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// The canvas's subtree is hidden when it or a canvas above it is disabled; world-space
// canvases are not drawn at all.
bool Drawable(Canvas& canvas) {
    if (!canvas.isActiveAndEnabled()) return false;
    Canvas* c = &canvas;
    for (;;) {
        // Starts at the parent so that the canvas does not find itself. The loop ends at the
        // outermost canvas, whose render mode decides for all nested ones.
        Transform* parent = c->transform().parent();
        Canvas* above = parent ? parent->gameObject().GetComponentInParent<Canvas>() : nullptr;
        if (!above) return c->renderMode() != CanvasRenderMode::WorldSpace;
        if (!above->enabled()) return false;
        c = above;
    }
}

// Where a point of the rect lands: (s, t) in 0..1 across the rect from its bottom-left corner.
struct RectFrame {
    // across and up are whole edges, not unit vectors, so a rotated or skewed rect needs no
    // special case: At(0.5, 0.5) is its middle.
    glm::vec2 origin, across, up;
    glm::vec2 At(float s, float t) const { return origin + across * s + up * t; }
};

// The boundary point of a w x h box seen from `centre` at `angle` (radians).
glm::vec2 BoxEdge(const glm::vec2& centre, float angle, float w, float h) {
    // Takes the nearest side the ray meets. In a 100 x 50 box seen from (50, 25) at 45 degrees,
    // the top is nearer than the right side, giving (75, 50). The small thresholds matter when the
    // centre lies on a side: rounding makes the cosine of a right angle a tiny negative number,
    // and without them the distance would come out as 0.
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (w - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (h - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
    return centre + d * t;
}

}  // namespace

void UiPainter::Paint(Framebuffer& target, float scale, int64_t frame) {
    target_ = &target;
    scale_ = scale;
    frame_ = frame;
    canvases_.clear();
    hidden_.clear();
    // The callback returns false each time so that the search runs through all canvases instead of
    // stopping at a match.
    CreatedList<Canvas>::Current().FindIf([&](Canvas& c) {
        if ((c.isRootCanvas() || c.overrideSorting()) && Drawable(c))
            canvases_.push_back({&c, c.effectiveSortingOrder(), c.gameObject().creationOrder()});
        return false;
    });
    std::sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    for (const CanvasEntry& entry : canvases_)
        Visit(entry.canvas->gameObject(), 1.0f, *entry.canvas);
    text_.Sweep(frame);
}

void UiPainter::Visit(Object& object, float alpha, const Canvas& owner) {
    if (!object.activeInHierarchy()) return;
    float own_alpha = 1.0f;
    bool ignore_parents = false;
    // All components are read before any graphic is drawn, so a toggle or group takes effect on
    // its own object whatever the component order.
    for (const auto& c : object.components()) {
        if (!c->IsAlive()) continue;
        if (auto* canvas = dynamic_cast<Canvas*>(c.get())) {
            if (!canvas->enabled()) return;
            // Such a canvas has its own entry in canvases_; going on here would draw its subtree
            // twice.
            if (canvas != &owner && canvas->overrideSorting()) return;  // drawn at its own order
        } else if (auto* group = dynamic_cast<CanvasGroup*>(c.get())) {
            if (!group->enabled()) continue;
            own_alpha *= group->alpha();
            ignore_parents = ignore_parents || group->ignoreParentGroups();
        } else if (auto* toggle = dynamic_cast<Toggle*>(c.get())) {
            if (!toggle->isOn() && toggle->graphic()) hidden_.push_back(toggle->graphic());
        }
    }
    // A group of 0.5 under a parent alpha of 0.5 gives 0.25, or 0.5 when it ignores its parents.
    alpha = ignore_parents ? own_alpha : alpha * own_alpha;
    for (const auto& c : object.components()) {
        auto* graphic = dynamic_cast<Graphic*>(c.get());
        if (!graphic || !graphic->IsAlive() || !graphic->isActiveAndEnabled()) continue;
        if (std::find(hidden_.begin(), hidden_.end(), graphic) != hidden_.end()) continue;
        if (auto* image = dynamic_cast<Image*>(graphic)) {
            DrawImage(*image, alpha);
        } else if (auto* text = dynamic_cast<Text*>(graphic)) {
            DrawText(*text, alpha);
        }
    }
    // Children come after the object's own graphics, so they land on top.
    for (Transform* child : object.transform().children())
        Visit(child->gameObject(), alpha, owner);
}

void UiPainter::DrawImage(const Image& image, float alpha) {
    const RectTransform* rt = image.rectTransform();
    if (!rt) return;
    Color color = image.color();
    color.a *= alpha;
    if (!(color.a > 0.0f)) return;
    const std::array<glm::vec3, 4> corners = rt->worldCorners();  // BL, TL, TR, BR
    // Three corners are enough, since the fourth follows from the two edges. Depth is dropped.
    RectFrame frame{glm::vec2(corners[0]) * scale_, glm::vec2(corners[3] - corners[0]) * scale_,
                    glm::vec2(corners[1] - corners[0]) * scale_};
    const Sprite* sprite = image.sprite();
    const Texture2D* texture = sprite ? sprite->texture() : nullptr;
    const PixelBuffer* texels = texture ? &texture->gpuPixels() : nullptr;
    // Without texels the image is filled with its plain colour.
    if (texels && texels->empty()) texels = nullptr;

    // The part of the rect the image covers: all of it, or the sprite's shape fitted inside.
    float s0 = 0, t0 = 0, s1 = 1, t1 = 1;
    const float rect_w = glm::length(frame.across), rect_h = glm::length(frame.up);
    if (sprite && image.preserveAspect() && rect_w > 0 && rect_h > 0) {
        // A 200 x 100 sprite in a square rect has aspect 2 against 1, so it keeps the full width
        // and half the height, t from 0.25 to 0.75.
        const float sprite_aspect = sprite->rect().width / sprite->rect().height;
        const float rect_aspect = rect_w / rect_h;
        if (sprite_aspect > rect_aspect) {
            const float h = rect_aspect / sprite_aspect;
            t0 = 0.5f - h * 0.5f;
            t1 = 0.5f + h * 0.5f;
        } else {
            const float w = sprite_aspect / rect_aspect;
            s0 = 0.5f - w * 0.5f;
            s1 = 0.5f + w * 0.5f;
        }
    }
    // From here on the frame is the covered part only, so the fill below is measured on the fitted
    // sprite, not on the whole rect.
    frame = {frame.At(s0, t0), frame.across * (s1 - s0), frame.up * (t1 - t0)};

    RasterState state;
    state.clip = {0, 0, target_->width(), target_->height()};
    state.texture = texels;
    if (texture) state.filter = texture->sampleFilter();
    // (a, b) across the covered part -> a raster vertex with the sprite's texture coordinates.
    auto vertex = [&](float a, float b) {
        RasterVertex v;
        v.position = frame.At(a, b);
        v.color = color;
        if (texels) {
            // Position and texture coordinate come from the same (a, b), so a partial fill crops
            // the sprite rather than squeezing it.
            const Rect& r = sprite->rect();
            v.uv = {(r.x + a * r.width) / static_cast<float>(texels->width()),
                    (r.y + b * r.height) / static_cast<float>(texels->height())};
        }
        return v;
    };

    const float fill = image.type() == ImageType::Filled ? image.fillAmount() : 1.0f;
    if (!(fill > 0.0f)) return;
    const ImageFillMethod method = image.fillMethod();
    // A full radial fill covers the same area as a plain quad, so it takes this path too.
    if (fill >= 1.0f || method == ImageFillMethod::Horizontal ||
        method == ImageFillMethod::Vertical) {
        const float a1 = method == ImageFillMethod::Horizontal ? std::min(fill, 1.0f) : 1.0f;
        const float b1 = method == ImageFillMethod::Vertical ? std::min(fill, 1.0f) : 1.0f;
        DrawQuad(*target_, {vertex(0, 0), vertex(a1, 0), vertex(a1, b1), vertex(0, b1)}, state);
        return;
    }
    // Radial fills: a fan about the centre, through every corner the sweep passes.
    const float w = std::max(rect_w * (s1 - s0), 1e-3f), h = std::max(rect_h * (t1 - t0), 1e-3f);
    glm::vec2 centre(w * 0.5f, h * 0.5f);
    // Angles are counter-clockwise from the right, as atan2 gives them, and turns are subtracted
    // from start to run clockwise. These defaults, from the top and all the way round, serve
    // Radial360.
    float start = 0.5f * kPi, range = 2.0f * kPi;
    if (method == ImageFillMethod::Radial90) {
        centre = {0, 0};
        range = 0.5f * kPi;
    } else if (method == ImageFillMethod::Radial180) {
        centre = {w * 0.5f, 0};
        start = kPi;
        range = kPi;
    }
    const float sweep = range * fill;
    // Room for the start, at most four corners and the end of the sweep.
    std::array<float, 6> turns{};  // clockwise angles from the start
    size_t count = 0;
    turns[count++] = 0.0f;
    float corner_turns[4];
    size_t corners_inside = 0;
    for (const glm::vec2& corner :
         {glm::vec2(0, 0), glm::vec2(w, 0), glm::vec2(w, h), glm::vec2(0, h)}) {
        const glm::vec2 d = corner - centre;
        // With Radial90 the centre is itself a corner, and a zero vector has no angle.
        if (glm::length(d) < 1e-4f) continue;
        float turn = start - std::atan2(d.y, d.x);
        // fmod keeps the sign, so a full turn is added and reduced again: -45 degrees becomes 315.
        turn = std::fmod(std::fmod(turn, 2.0f * kPi) + 2.0f * kPi, 2.0f * kPi);
        // Corners at either end of the sweep are left out, as they would only add empty slices. A
        // square Radial360 image at fill 0.5 sweeps 180 degrees and keeps the corners at 45 and
        // 135, which makes three triangles.
        if (!(turn > 1e-5f && turn < sweep - 1e-5f)) continue;
        // Kept in order as they come (at most four).
        size_t at = corners_inside++;
        for (; at > 0 && corner_turns[at - 1] > turn; --at)
            corner_turns[at] = corner_turns[at - 1];
        corner_turns[at] = turn;
    }
    for (size_t i = 0; i < corners_inside; ++i)
        turns[count++] = corner_turns[i];
    turns[count++] = sweep;
    const RasterVertex hub = vertex(centre.x / w, centre.y / h);
    for (size_t i = 0; i + 1 < count; ++i) {
        // Each slice ends on the box's edge. As the corners are among the turns, no slice spans
        // one and cuts it off.
        const glm::vec2 p = BoxEdge(centre, start - turns[i], w, h);
        const glm::vec2 q = BoxEdge(centre, start - turns[i + 1], w, h);
        DrawTriangle(*target_, hub, vertex(p.x / w, p.y / h), vertex(q.x / w, q.y / h), state);
    }
}

void UiPainter::DrawText(const Text& text, float alpha) {
    const RectTransform* rt = text.rectTransform();
    if (!rt || text.text().empty()) return;
    Color color = text.color();
    color.a *= alpha;
    if (!(color.a > 0.0f)) return;
    const Rect bounds = rt->worldRect();
    const float world_scale = std::fabs(text.transform().lossyScale().y);
    const int size = static_cast<int>(std::lround(text.fontSize() * world_scale * scale_));
    // Must be tested here, since Mask would raise a size of 0 to 1 and draw a speck.
    if (size <= 0) return;
    const int wrap = static_cast<int>(std::lround(bounds.width * scale_));
    // Colour and alpha are not passed, so fading a label renders no glyphs again.
    const TextMask* mask =
        text_.Mask(text.InstanceId(), text.text(), text.richText(), size, wrap, frame_);
    if (!mask) return;
    const glm::vec2 centre = bounds.center() * scale_;
    // The mask is placed by its own size around the rect's centre, so text larger than the rect
    // spills over evenly on both sides.
    const int x = static_cast<int>(std::lround(centre.x - mask->width * 0.5f));
    const int y = static_cast<int>(std::lround(centre.y - mask->height * 0.5f));
    BlendCoverage(*target_, x, y, mask->width, mask->height, mask->coverage.data(), color,
                  {0, 0, target_->width(), target_->height()});
}

}  // namespace engine
