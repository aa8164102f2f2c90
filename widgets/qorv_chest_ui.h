#pragma once
// The list cell of a chest: its icon and a countdown label.
// - InitUI(chest): shows the chest's icon and remembers the chest.
// - SetTimer(text): sets the label.
// - Click() (designers bind it to the cell): uses the chest (nothing without one).
// Bindable operation: Click.
#include <string>

#include "engine/base/component.h"
#include "engine/events/bindable_ops.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/qorv_chest.h"

class QorvChestUI : public engine::Component {
    RW_COMPONENT("QorvChestUI")

    engine::Ref<engine::Image> icons;
    engine::Ref<engine::Text> timer;
    engine::Ref<QorvChest> currentChest;

    void InitUI(QorvChest* chest);
    void SetTimer(const std::string& text);
    void Click();

    RW_FIELDS(QorvChestUI, icons, timer)
    RW_BINDABLE(QorvChestUI, Click)
};
