/*
 * Builds a window from its template and afterwards only switches it on or off. Each method reaches
 * the window through InitWindow(), which gives null again once the object is destroyed, so a later
 * Init builds a new copy and collects its elements afresh.
 */
#include "shell/ui/qorv_ui_window.h"

#include "core/base/qorv_log.h"
#include "engine/base/world.h"

namespace Qorv::QorvCore {

void QorvUiWindow::Init(engine::Transform* parent) {
    if (InitWindow()) return;
    engine::Object* window_template = prefabWindow.get();
    if (!window_template) {
        Scripts::Log::QorvLog::LogError(
            "QorvUiManager", "Window '" + name() + "' has no window template; it is not built");
        return;
    }
    init_window_ = engine::Instantiate(*window_template, parent);
    GetAllElements();
    if (engine::Object* window = InitWindow()) window->SetActive(false);
}

void QorvUiWindow::GetAllElements() {
    ElementList elements;
    if (engine::Object* window = InitWindow()) {
        for (engine::Transform* child : window->transform().children())
            if (auto* element = child->gameObject().GetComponent<QorvUiElement>())
                elements.emplace_back(element);
    }
    // Assigned even while unbuilt, which leaves an empty list rather than no list.
    elements_ = std::move(elements);
}

void QorvUiWindow::ChangeState(bool state) {
    if (engine::Object* window = InitWindow()) window->SetActive(state);
}

}  // namespace Qorv::QorvCore
