#pragma once
// The designer events the default UX settings raise, grouped as designers see them. Each is an
// argument-less designer event; an event with no listeners raises nothing.
#include "engine/data/fields.h"
#include "engine/events/designer_event.h"

namespace QorvDefaultUX::Scripts::Events {

// Raised when the player switches sound on (handleEnablingSound) or off (handleShutdownSound).
struct EventSoundSettings {
    engine::DesignerEvent<> handleEnablingSound;
    engine::DesignerEvent<> handleShutdownSound;
    RW_FIELDS(EventSoundSettings, handleEnablingSound, handleShutdownSound)
};

// Raised by the privacy link; what opens is up to its listeners.
struct EventOpenPrivacyPolicy {
    engine::DesignerEvent<> handleClickOpenPrivacyPolice;
    RW_FIELDS(EventOpenPrivacyPolicy, handleClickOpenPrivacyPolice)
};

// Raised just before the settings or the exit window is shown.
struct EventOpenWindow {
    engine::DesignerEvent<> handleOpenWindowSettings;
    engine::DesignerEvent<> handleOpenWindowExit;
    RW_FIELDS(EventOpenWindow, handleOpenWindowSettings, handleOpenWindowExit)
};

}  // namespace QorvDefaultUX::Scripts::Events
