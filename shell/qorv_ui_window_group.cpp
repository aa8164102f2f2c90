/*
 * Shows and hides a group's windows as one, with the open flag turning repeated calls into no-ops.
 * Opening runs through the manager, which calls CloseWindow on its groups before this one is
 * shown.
 */
#include "shell/qorv_ui_window_group.h"

#include "shell/qorv_ui_manager.h"

namespace Qorv::QorvCore {

void QorvUiWindowGroup::InitWindows(engine::Transform* parent) {
    // A copy: building a window runs its components' creation calls.
    const auto list = windows;
    for (const auto& window : list)
        if (window) window->Init(parent);
}

void QorvUiWindowGroup::OpenWindow() {
    if (isEnabledWindow || !QorvUiManager::HasInstance()) return;
    QorvUiManager* manager = QorvUiManager::Instance();
    if (!manager) return;
    // Closing comes before showing, so a window shared with the group that was open is hidden
    // first and still ends up visible.
    manager->CloseAllGroup();
    manager->RecordOpened(*this);
    const auto list = windows;
    for (const auto& window : list)
        if (window) window->ChangeState(true);
    isEnabledWindow = true;
}

void QorvUiWindowGroup::CloseWindow() {
    if (!isEnabledWindow || !QorvUiManager::HasInstance()) return;
    const auto list = windows;
    for (const auto& window : list)
        if (window) window->ChangeState(false);
    isEnabledWindow = false;
}

void QorvUiWindowGroup::OpenLastWindow() {
    if (!QorvUiManager::HasInstance()) return;
    if (QorvUiManager* manager = QorvUiManager::Instance()) manager->OpenLastWindow();
}

}  // namespace Qorv::QorvCore
