#pragma once
// The UI window manager: a framework service singleton that builds the designers' windows once,
// when loading ends, and switches between window groups with a history for a back step.
//
// Life: the loader's first-priority action (RegisterAtStartup) creates it as a root singleton,
// on the object "[Qorv] Qorv.QorvCore.QorvUiManager" under "[Qorv] Singletons". At its start it
// loads "QorvUiManagerSettings"; without it, one error line and an empty group list. The same
// hook has the loader's LoadedCore state call InitWindows (on the instance, made if there is none).
//
// - windows(): the settings asset's own group list (the same list, not a copy); empty while no
//   settings are loaded.
// - InitWindows(): instantiates the main canvas template with no parent (so into the active
//   scene), builds every window of every group under it (groups and their windows in list
//   order; each window at most once per run, hidden), then parents the canvas under the
//   manager's object keeping its world placement, so the canvas and its windows live under the
//   persistent root. isInitAllWindow is false during the call and true after it when the canvas
//   was built. Without settings it returns at once. Without a canvas template it logs one error
//   and builds everything on a plain canvas of its own ("MainCanvas": a screen canvas, with an
//   event system when the scenes have none), so the windows and their groups work all the same.
//   A second call builds a second, empty canvas and makes it mainCanvas.
// - CloseAllGroup(): closes every group of windows(), in list order.
// - History (openWindowGroups): one entry each time a closed group is opened, in order,
//   duplicates allowed; never cleared.
// - OpenLastWindow(), the back step, with n entries: nothing for n < 2; nothing when the last
//   entry's asset is named "Lobby" (its asset name, not its nameGroup); otherwise the previous
//   group is opened and its first occurrence is removed from the history. So [..., P, L] becomes
//   [..., L, P] (P shown), and a second back step returns to L. A previous group that was still
//   open is not opened again, and the history shrinks by one.
// - InitWindowFindByName(name): opens the first group of windows() whose nameGroup equals
//   `name`; when none does, one error line "Окно <name> не существует!".
// - GetUiElement<T>(name): the first element of that name carrying a T over every group's
//   built windows (groups, windows, elements in list order); none when there is none.
// String comparisons are ordinal and case-sensitive.
#include <string>
#include <string_view>
#include <vector>

#include "core/base/qorv_singleton.h"
#include "engine/base/handle.h"
#include "engine/ui/rect_transform.h"
#include "shell/ui/qorv_ui_manager_settings.h"
#include "shell/ui/qorv_ui_window_group.h"

namespace Qorv::QorvCore {

class QorvUiManager : public Scripts::Patterns::QorvSingleton<QorvUiManager> {
    RW_COMPONENT("Qorv.QorvCore.QorvUiManager")

    static constexpr std::string_view SystemName = "QorvUiManager";
    static constexpr std::string_view kStandInCanvasName = "MainCanvas";
    using GroupList = std::vector<engine::Ref<QorvUiWindowGroup>>;

    // Appends the creating action to the loader's first-priority list.
    static void RegisterAtStartup();
    // The action itself: creates the manager as a root singleton.
    static void StartupAction();

    void InitWindows();
    // Whether InitWindows has built everything; does not wait.
    bool AwaitInitAllWindow() const { return isInitAllWindow_; }
    void CloseAllGroup();
    void OpenLastWindow();
    void InitWindowFindByName(const std::string& names);

    template <class T>
    T* GetUiElement(const std::string& nameElement) const {
        for (const auto& group : windows()) {
            if (!group) continue;
            for (const auto& window : group->windows) {
                if (!window || !window->ListQorvUiElements()) continue;
                for (const auto& element : *window->ListQorvUiElements())
                    if (element)
                        if (T* found = element->template IsType<T>(nameElement)) return found;
            }
        }
        return nullptr;
    }

    const GroupList& windows() const;
    QorvUiManagerSettings* settings() const { return settings_.get(); }
    engine::RectTransform* mainCanvas() const { return mainCanvas_.get(); }
    const GroupList& openWindowGroups() const { return openWindowGroups_; }
    bool isInitAllWindow() const { return isInitAllWindow_; }

protected:
    void OnStarted() override;

private:
    friend class QorvUiWindowGroup;
    // History entry for a group that has just been opened.
    void RecordOpened(QorvUiWindowGroup& group) { openWindowGroups_.emplace_back(&group); }
    static engine::Object* BuildStandInCanvas();

    engine::Ref<QorvUiManagerSettings> settings_;
    engine::Ref<engine::RectTransform> mainCanvas_;
    GroupList openWindowGroups_;
    bool isInitAllWindow_ = false;
};

}  // namespace Qorv::QorvCore
