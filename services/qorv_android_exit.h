#pragma once
// Quits the application when the Android back key is pressed: every frame, when the platform is
// Android and Escape (the Android back key) went down in this frame (legacy key polling), it asks
// the platform to quit at once. No question is asked and nothing is saved here (the save store
// writes through, and quitting flushes the stores). On any other platform it does nothing.
//
// Designers place it; in a scene that also holds the default UX module, the back key quits in
// the same frame in which the exit window would open, so that window is never seen.
#include "engine/base/component.h"

class QorvAndroidExit : public engine::Component {
    RW_COMPONENT("QorvAndroidExit")

protected:
    void OnFrame() override;
};
