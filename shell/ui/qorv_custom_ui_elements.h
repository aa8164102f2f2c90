#pragma once
// An empty marker designers put on custom UI elements.
#include "engine/base/component.h"

namespace Qorv::QorvCore {

class QorvCustomUiElements : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.QorvCustomUiElements")
};

}  // namespace Qorv::QorvCore
