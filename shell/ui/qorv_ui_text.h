#pragma once
// Gives the rich-text label on its object the font of the window manager's settings, at its
// start. Nothing happens when the object has no label, when no manager exists yet (a label that
// starts before the manager keeps its own font), when the manager has no settings, or when the
// settings name no font.
#include "engine/base/component.h"

namespace Qorv::QorvCore {

class QorvUIText : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.QorvUIText")

protected:
    void OnStarted() override;
};

}  // namespace Qorv::QorvCore
