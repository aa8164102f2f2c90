#pragma once
// Graphics: the visible UI elements (images, text labels). A graphic takes part in hit testing
// (engine/ui/ui_raycast.h) while it is enabled, on an active object, has raycastTarget set and a
// RectTransform, sits under enabled canvases, and its canvas groups block raycasts.
// Designer fields: color (the tint), raycastTarget.
#include "engine/base/component.h"
#include "engine/render/color.h"
#include "engine/ui/ui_dumpable.h"
#include "engine/ui/ui_fields.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component, public UiDumpable {
    RW_COMPONENT("Engine.UI.Graphic")

    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool raycastTarget() const { return raycast_target_; }
    void SetRaycastTarget(bool value) { raycast_target_ = value; }

    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object; none outside any canvas.
    Canvas* canvas() const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    // "color=RRGGBBAA raycast=1", shared by the graphics' dump states.
    std::string GraphicState() const;

private:
    Color color_ = Color::White();
    bool raycast_target_ = true;

public:
    RW_UI_FIELDS(Graphic, void, RW_UI_FIELD(Graphic, "color", color_),
                 RW_UI_FIELD(Graphic, "raycastTarget", raycast_target_))
};

}  // namespace engine
