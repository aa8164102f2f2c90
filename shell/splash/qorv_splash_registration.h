#pragma once
// Registers the splash screen's and the loading steps' designer types: the components
// QorvSplashScreen, QorvSplashScreenController and QorvStartSplashController (full names and
// the class names as short names), the asset types "QorvPacketLoader" and "LoadPacketBundle",
// and the bindable operations of QorvSplashScreen, QorvStartSplashController and
// QorvPacketLoader. Call once from the start-up table, before any designer data is loaded;
// calling it again changes nothing.
namespace Qorv::QorvCore::Scripts::SplashScreen {

void RegisterSplashTypes();

}  // namespace Qorv::QorvCore::Scripts::SplashScreen
