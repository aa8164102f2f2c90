#pragma once
// Registers the user settings' designer types, once, from the start-up table (before any
// designer data loads): the asset QorvUserGameSettingsSo; the components QorvUsesGameSettings,
// QorvSettingsUi, QorvElementUserSetup, QorvUiToggle, QorvOnOffUi and QorvShowHideCanvasGroup
// (full names, plus their class names as short names); and the bindable operations Click and
// SetStateToggle(bool) (toggles), OnOff(bool), and Show(bool), Hide(bool), ShowEnd, HideEnd
// (canvas-group switches).
namespace Qorv::QorvCore {

void RegisterUserSettingsTypes();

}  // namespace Qorv::QorvCore
