#pragma once
// Registers the default UX module's designer types, once, from the start-up table (before any
// designer data loads): the asset QorvDefaultUxSettings, the component QorvDefaultUx (full name
// and short name), and the bindable operations of both (the settings' window, switch, exit and
// privacy operations; QorvDefaultUx's ClickEscape). The input asset type it loads
// (InputActionAsset) is registered by the engine.
namespace QorvDefaultUX::Scripts {

void RegisterDefaultUxTypes();

}  // namespace QorvDefaultUX::Scripts
