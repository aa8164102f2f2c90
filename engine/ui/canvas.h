#pragma once
// Canvases: the roots of UI trees. Everything here is headless: a canvas decides which UI
// objects take part in hit testing and in what order; nothing is drawn.
//
// - A root canvas (no Canvas on any ancestor) in screen-space mode drives its RectTransform to
//   cover the screen (engine/render/screen.h): anchors (0, 0), size = screen pixels / scale
//   factor, the pivot at pivot * screen pixels, and a local scale of (scale, scale, 1). So world
//   positions under it are screen pixels, origin bottom-left. It does so when activated, when
//   its scale factor or mode changes, and in each late-frame phase in which the screen size
//   changed. World-space canvases are left where they are.
// - Sort order: a root canvas's sortingOrder orders it against other canvases (higher on top);
//   a nested canvas uses its own sortingOrder when overrideSorting is set and its root's
//   otherwise. Root canvases of equal order stack in creation order (later on top).
// - A disabled canvas hides its subtree from hit testing.
// Designer fields: renderMode, sortingOrder, overrideSorting, scaleFactor.
#include <glm/vec2.hpp>

#include "engine/base/component.h"
#include "engine/ui/ui_dumpable.h"
#include "engine/ui/ui_fields.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
RW_ENUM_NAMES(CanvasRenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

class Canvas final : public Component, public UiDumpable {
    RW_COMPONENT("Engine.UI.Canvas")

    CanvasRenderMode renderMode() const { return render_mode_; }
    int sortingOrder() const { return sorting_order_; }
    void SetSortingOrder(int order) { sorting_order_ = order; }
    bool overrideSorting() const { return override_sorting_; }
    void SetOverrideSorting(bool value) { override_sorting_ = value; }
    float scaleFactor() const { return scale_factor_; }
    // Values <= 0 (or not finite) are refused with an error line.
    void SetScaleFactor(float factor);

    bool isRootCanvas() const;
    // The order this canvas's own objects sort by (see above).
    int effectiveSortingOrder() const;

    // Fits a root screen-space canvas to the current screen size now.
    void ApplyScreen();

    void OnCreated() override;
    void OnActivated() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

    std::string_view DumpTypeName() const override { return "Canvas"; }
    std::string DumpState() const override;

private:
    CanvasRenderMode render_mode_ = CanvasRenderMode::ScreenSpaceOverlay;
    int sorting_order_ = 0;
    bool override_sorting_ = false;
    float scale_factor_ = 1.0f;
    glm::vec2 applied_screen_{0.0f};

    void OnAfterRestore();

public:
    RW_UI_FIELDS(Canvas, void, RW_UI_FIELD(Canvas, "renderMode", render_mode_),
                 RW_UI_FIELD(Canvas, "sortingOrder", sorting_order_),
                 RW_UI_FIELD(Canvas, "overrideSorting", override_sorting_),
                 RW_UI_FIELD(Canvas, "scaleFactor", scale_factor_))
};

}  // namespace engine
