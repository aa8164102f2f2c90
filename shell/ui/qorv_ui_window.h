#pragma once
// A UI window described by designers: a settings asset naming the window's object template.
// The asset also holds the window built from it, for the whole run, so every holder of the
// asset (the window manager's groups, tab pages) sees the same built window.
//
// - Init(parent) builds the window once: a window already built (and not destroyed since) is
//   left where it is, whoever asks. The copy is made under `parent`, its elements are collected
//   and it is hidden. A window asset without a template is reported with one error line and
//   stays unbuilt.
// - ChangeState(state) shows or hides the built window; it does nothing while unbuilt.
#include <optional>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/field_asset.h"
#include "shell/ui/qorv_ui_element.h"

namespace Qorv::QorvCore {

class QorvUiWindow : public engine::Asset {
    RW_ASSET_TYPE("QorvUiWindow")

    using QorvUiElement = ::Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvUi::QorvUiElement;
    using ElementList = std::vector<engine::Ref<QorvUiElement>>;

    engine::Ref<engine::Object> prefabWindow;

    // The built window; none until built (or once it was destroyed).
    engine::Object* InitWindow() const { return init_window_.get(); }
    void SetInitWindow(engine::Object* window) { init_window_ = window; }
    // The elements found on the built window; none until built.
    const std::optional<ElementList>& ListQorvUiElements() const { return elements_; }
    void SetListQorvUiElements(std::optional<ElementList> elements) {
        elements_ = std::move(elements);
    }

    void Init(engine::Transform* parent);
    // Replaces the element list with the QorvUiElement of each direct child of the built
    // window, in child order (the window object itself and deeper descendants are not searched).
    void GetAllElements();
    void ChangeState(bool state);

    RW_FIELDS(QorvUiWindow, prefabWindow)

private:
    engine::Ref<engine::Object> init_window_;
    std::optional<ElementList> elements_;
};

}  // namespace Qorv::QorvCore
