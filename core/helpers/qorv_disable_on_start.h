#pragma once
// Designer-placed: the object carrying it is deactivated at its start (before its first frame
// call); it stays in the scene and can be activated again by code.
#include "engine/base/component.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities {

class QorvDisableOnStart : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.Scripts.QorvUtilities.QorvDisableOnStart")

protected:
    void OnStarted() override;
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
