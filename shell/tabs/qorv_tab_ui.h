#pragma once
// A tab button of a paged tab navigation (QorvTabBarNavigation builds one per page).
//
// - InitTab(tab, navigation, id): shows the tab's icon and title, starts Enabled when the page
//   has a window and Disabled otherwise, and remembers its navigation, its page index and the
//   animator of its own object. A tab without an icon image or an animator is reported once
//   here; what it lacks is then skipped.
// - CurrentStateTab / SetCurrentStateTab(state): stores the state, then Disabled tints the icon
//   white at alpha 0.5, Enabled white at alpha 1, Selected and UnSelected set the animator's
//   bool parameter "Enabled" to true / false. A value outside the enumeration throws
//   std::out_of_range (after being stored, as every state is).
// - SetStateTab(): selects this tab, unless it is Disabled: the one selected tab of the whole
//   application (any navigation) becomes UnSelected, and this one Selected. A selected tab that
//   was destroyed counts as none.
// - Click(): unless Disabled, asks its navigation to show its page (SetActiveWindow).
// - SelectedTab(): the tab selected application-wide, or none.
// Bindable operations: Click, SetStateTab.
// Defined with the navigation (qorv_tab_bar_navigation.cpp): the two refer to each other.
#include <cstdint>
#include <stdexcept>

#include "engine/anim/animator.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "engine/events/bindable_ops.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/tabs/qorv_tab.h"

namespace Qorv::QorvCore {

class QorvTabBarNavigation;

class QorvTabUI : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.QorvTabUI")

    enum class StateTab : int32_t { Disabled = 0, Enabled = 1, Selected = 2, UnSelected = 3 };

    static constexpr std::string_view kAnimatorParameter = "Enabled";
    static constexpr float kDisabledAlpha = 0.5f;

    StateTab stateTab = StateTab::Disabled;
    engine::Ref<engine::Image> iconsTab;
    engine::Ref<engine::Text> nameTab;
    engine::Ref<engine::Animator> animator;
    engine::TransformRef currentTransform;
    int32_t selectionID = 0;
    engine::Ref<QorvTabBarNavigation> qorvTabBarNavigation;

    void InitTab(const QorvTab& tab, QorvTabBarNavigation* navigation, int32_t id);
    StateTab CurrentStateTab() const { return stateTab; }
    void SetCurrentStateTab(StateTab value);
    void SetStateTab();
    void Click();

    static QorvTabUI* SelectedTab();

    RW_FIELDS(QorvTabUI, stateTab, iconsTab, nameTab)
    RW_BINDABLE(QorvTabUI, Click, SetStateTab)
};

RW_ENUM_NAMES(QorvTabUI::StateTab, Disabled, Enabled, Selected, UnSelected)

}  // namespace Qorv::QorvCore
