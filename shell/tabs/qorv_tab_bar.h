#pragma once
// A simple tab bar, as a designer record: a list of tabs, each a button image and an object
// shown while the tab is open, and the two button sprites.
// - OpenTab(id): tab `id` gets the enabledTab sprite and its object is activated; every other
//   tab gets the disableTab sprite and its object is deactivated. An id outside the list turns
//   every tab off. A tab without an image or an object skips what it lacks.
#include <cstdint>
#include <vector>

#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace Qorv::QorvCore {

struct QorvTabBar {
    struct Tab {
        engine::Ref<engine::Image> button;
        engine::TransformRef activationObject;

        // Shows `imag` on the button and activates the object.
        void EnabledTab(engine::Sprite* imag);
        // Shows `imag` on the button and deactivates the object.
        void DisableTab(engine::Sprite* imag);

        RW_FIELDS(Tab, button, activationObject)
    };

    engine::Ref<engine::Sprite> enabledTab;
    engine::Ref<engine::Sprite> disableTab;
    std::vector<Tab> tabs;

    void OpenTab(int32_t id);

    RW_FIELDS(QorvTabBar, enabledTab, disableTab, tabs)
};

}  // namespace Qorv::QorvCore
