#pragma once
// A group of UI windows shown together, described by designers as a settings asset. The asset
// also holds the group's open flag for the whole run, so every holder of the asset sees the same
// state. The flag starts closed when the asset loads.
//
// - OpenWindow(): nothing when the group is already open or no window manager exists.
//   Otherwise the manager closes every group it knows, records this group at the end of its
//   history (whatever the history already holds), this group's windows are shown in list order
//   and the group is marked open. So at most one of the manager's groups is open at a time.
// - CloseWindow(): nothing when the group is closed or no manager exists; otherwise its windows
//   are hidden in list order and the group is marked closed.
// - OpenLastWindow(): the manager's back step (QorvUiManager::OpenLastWindow), when a manager
//   exists. Designers bind it to back buttons.
// Bindable operations: OpenWindow, CloseWindow, OpenLastWindow. They are defined with the
// manager (qorv_ui_manager.cpp), which they call back.
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "shell/ui/qorv_ui_window.h"

namespace Qorv::QorvCore {

class QorvUiWindowGroup : public engine::Asset {
    RW_ASSET_TYPE("QorvUiWindowGroup")

    // The name by which code opens the group (QorvUiManager::InitWindowFindByName).
    std::string nameGroup;
    std::vector<engine::Ref<QorvUiWindow>> windows;

    bool IsEnabledWidnow() const { return isEnabledWindow; }
    void SetIsEnabledWidnow(bool value) { isEnabledWindow = value; }

    // Builds every window of the group under `parent`, in list order (QorvUiWindow::Init).
    void InitWindows(engine::Transform* parent);
    void OpenWindow();
    void CloseWindow();
    void OpenLastWindow();

    RW_FIELDS(QorvUiWindowGroup, nameGroup, windows)
    RW_BINDABLE(QorvUiWindowGroup, OpenWindow, CloseWindow, OpenLastWindow)

private:
    bool isEnabledWindow = false;
};

}  // namespace Qorv::QorvCore
