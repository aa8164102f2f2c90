/*
 * Switches a list of tabs so that at most one is open. OpenTab visits the whole list, and both Tab
 * methods pass through Show, differing only in the active flag.
 */
#include "shell/tabs/qorv_tab_bar.h"

#include "engine/base/object.h"

namespace Qorv::QorvCore {
namespace {

void Show(const QorvTabBar::Tab& tab, engine::Sprite* imag, bool active) {
    if (engine::Image* button = tab.button.get()) button->SetSprite(imag);
    if (engine::Transform* shown = tab.activationObject.get())
        shown->gameObject().SetActive(active);
}

}  // namespace

void QorvTabBar::Tab::EnabledTab(engine::Sprite* imag) {
    Show(*this, imag, true);
}

void QorvTabBar::Tab::DisableTab(engine::Sprite* imag) {
    Show(*this, imag, false);
}

void QorvTabBar::OpenTab(int32_t id) {
    for (size_t i = 0; i < tabs.size(); ++i) {
        // Compared as signed numbers, so an id of -1 equals no index.
        if (static_cast<int64_t>(i) == id)
            tabs[i].EnabledTab(enabledTab.get());
        else
            tabs[i].DisableTab(disableTab.get());
    }
}

}  // namespace Qorv::QorvCore
