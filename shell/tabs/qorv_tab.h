#pragma once
// One page of a paged tab navigation, as designers describe it: the tab's icon and title, and
// the UI window shown on the page (none: the page stays empty and its tab is disabled).
#include <string>

#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/render/sprite.h"
#include "shell/ui/qorv_ui_window.h"

namespace Qorv::QorvCore {

struct QorvTab {
    engine::Ref<engine::Sprite> iconTab;
    engine::Ref<QorvUiWindow> window;
    std::string nameTab;
    RW_FIELDS(QorvTab, iconTab, window, nameTab)
};

}  // namespace Qorv::QorvCore
