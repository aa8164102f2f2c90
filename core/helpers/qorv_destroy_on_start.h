#pragma once
// Designer-placed: the object carrying it is destroyed as soon as it is activated (at the end of
// that frame), so editor-only helpers never reach the running game.
#include "engine/base/component.h"

namespace Qorv::QorvCore::Scripts::QorvUtilities {

class QorvDestroyOnStart : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.Scripts.QorvUtilities.QorvDestroyOnStart")

protected:
    void OnActivated() override;
};

}  // namespace Qorv::QorvCore::Scripts::QorvUtilities
