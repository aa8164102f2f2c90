#pragma once
// The sample component of the iOS tracking-consent module: its creation and start calls do
// nothing.
#include "engine/base/component.h"

class AppTrackingTransparencyExample : public engine::Component {
    RW_COMPONENT("AppTrackingTransparencyExample")

protected:
    void OnCreated() override {}
    void OnStarted() override {}
};
