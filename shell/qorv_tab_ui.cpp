/*
 * Runs one tab button: InitTab fills it from a page's data, SetCurrentStateTab turns a state into
 * an icon alpha or an animator flag, and SetStateTab makes it the selected tab. The selection
 * lives in the current world's statics, so it is shared by the tab buttons of that world and not
 * kept per navigation. A click only asks the navigation for a page, and the navigation then calls
 * SetStateTab.
 */
#include "shell/qorv_tab_ui.h"

#include <string>

#include "core/qorv_log.h"
#include "engine/base/object.h"
#include "engine/base/world.h"
#include "shell/qorv_tab_bar_navigation.h"

namespace Qorv::QorvCore {
namespace {

struct SelectedTabState {
    engine::Ref<QorvTabUI> selected;
};

engine::Ref<QorvTabUI>& Selected() {
    return engine::World::Current().Statics<SelectedTabState>().selected;
}

}  // namespace

QorvTabUI* QorvTabUI::SelectedTab() {
    return Selected().get();
}

void QorvTabUI::InitTab(const QorvTab& tab, QorvTabBarNavigation* navigation, int32_t id) {
    if (engine::Image* icon = iconsTab.get())
        icon->SetSprite(tab.iconTab.get());
    else
        Scripts::Log::QorvLog::LogError(gameObject().name(), "The tab has no icon image");
    if (engine::Text* title = nameTab.get()) title->SetText(tab.nameTab);
    // Can run before the animator is fetched, because Enabled and Disabled touch only the icon.
    SetCurrentStateTab(tab.window ? StateTab::Enabled : StateTab::Disabled);
    qorvTabBarNavigation = navigation;
    selectionID = id;
    currentTransform = &transform();
    animator = gameObject().GetComponent<engine::Animator>();
    if (!animator)
        Scripts::Log::QorvLog::LogError(gameObject().name(),
                                        "The tab has no animator; its selection is not shown");
}

void QorvTabUI::SetCurrentStateTab(StateTab value) {
    stateTab = value;
    switch (value) {
        case StateTab::Disabled:
        case StateTab::Enabled:
            if (engine::Image* icon = iconsTab.get())
                icon->SetColor(
                    engine::Color(1, 1, 1, value == StateTab::Enabled ? 1.0f : kDisabledAlpha));
            return;
        case StateTab::Selected:
        case StateTab::UnSelected:
            if (engine::Animator* a = animator.get())
                a->SetBool(kAnimatorParameter, value == StateTab::Selected);
            return;
    }
    // Reached only by a value outside the four states handled above, since each of those returns.
    throw std::out_of_range("QorvTabUI state " + std::to_string(static_cast<int32_t>(value)) +
                            " is not a tab state");
}

void QorvTabUI::SetStateTab() {
    if (stateTab == StateTab::Disabled) return;
    // The old tab is released before the new one is stored, so selecting the same tab again ends
    // with it selected. A disabled tab has already returned and leaves the old selection alone.
    if (QorvTabUI* previous = Selected().get()) {
        previous->SetCurrentStateTab(StateTab::UnSelected);
        Selected() = nullptr;
    }
    Selected() = this;
    SetCurrentStateTab(StateTab::Selected);
}

void QorvTabUI::Click() {
    if (stateTab == StateTab::Disabled) return;
    // Goes through the navigation instead of selecting here, so the strip's target page changes
    // together with the tab.
    if (QorvTabBarNavigation* navigation = qorvTabBarNavigation.get())
        navigation->SetActiveWindow(selectionID);
}

}  // namespace Qorv::QorvCore
