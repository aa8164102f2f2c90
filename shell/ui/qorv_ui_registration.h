#pragma once
// Registers the window manager's designer types, once, from the start-up table (before any
// designer data loads): the assets QorvUiManagerSettings, QorvUiWindowGroup and QorvUiWindow;
// the components QorvUiManager, QorvUiElement, QorvUIText, QorvCustomUiElements and
// QorvUiWindowReview (full names, plus their class names as short names); and the bindable
// operations OpenWindow, CloseWindow, OpenLastWindow (window groups), OpenReview,
// ResultReview(int) (the settings asset) and ShowEnabledStar(int) (the rate-us stars).
namespace Qorv::QorvCore {

void RegisterUiManagerTypes();

}  // namespace Qorv::QorvCore
