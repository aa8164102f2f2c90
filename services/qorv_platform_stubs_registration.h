#pragma once
// Registers the designer component types of the back-key exit and the platform stubs:
// QorvAndroidExit, QorvIos14 and AppTrackingTransparencyExample (global namespace, so their full
// names are their class names). Call once before designer data is loaded; calling it again
// changes nothing.
void RegisterPlatformStubTypes();
