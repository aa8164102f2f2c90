#pragma once
// A sprite toggle: an image showing one of two sprites and a designer-wirable change event.
//
// SetStateToggle(value), in this order: raises handleState(value); stores the value; shows onToggle
// in imageController when the value is true, offToggle otherwise. Listeners therefore run before
// the look changes, and a listener that throws leaves the state and the look as they were.
// Click() sets the opposite of the current state (designers bind it to the toggle's button).
// Every assignment raises, also one that keeps the value. A missing image changes no look.
#include "core/base/qorv_event_handles.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/events/bindable_ops.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace Qorv::QorvCore {

class QorvUiToggle : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.QorvUiToggle")

    engine::Ref<engine::Image> imageController;
    engine::Ref<engine::Sprite> onToggle;
    engine::Ref<engine::Sprite> offToggle;
    QorvEventHandleBool handleState;
    bool stateToggle = false;

    bool StateToggle() const { return stateToggle; }
    void SetStateToggle(bool value);
    void Click();

    RW_FIELDS(QorvUiToggle, imageController, onToggle, offToggle, handleState, stateToggle)
    RW_BINDABLE(QorvUiToggle, Click, SetStateToggle)
};

}  // namespace Qorv::QorvCore
