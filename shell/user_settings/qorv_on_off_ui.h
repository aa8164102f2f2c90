#pragma once
// Shows one of two objects: OnOff(true) activates `on`, then deactivates `off`; OnOff(false)
// deactivates `on`, then activates `off`. A missing object is skipped.
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"
#include "engine/events/bindable_ops.h"

namespace Qorv::QorvCore::Scripts::QorvUi {

class QorvOnOffUi : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.Scripts.QorvUi.QorvOnOffUi")

    engine::Ref<engine::Object> on;
    engine::Ref<engine::Object> off;

    void OnOff(bool isOn);

    RW_FIELDS(QorvOnOffUi, on, off)
    RW_BINDABLE(QorvOnOffUi, OnOff)
};

}  // namespace Qorv::QorvCore::Scripts::QorvUi
