#pragma once
// The splash screen's main component: shows the loader's progress texts in its label, reports
// the splash as loaded and can fill a logo.
//
// - OnStarted: appends UpdateStateLoaded to the loader's UpdateStateLoaderFuncList (through a
//   handle, so once this component is gone the receiver does nothing), then InitSplashScreen().
//   A list the loader has already released takes no receiver (the loader logs it).
// - InitSplashScreen(): sets splashScreenLoaded of the game settings singleton (the loader's
//   LoadingDebugUi state waits for it, not for the logo), then starts the logo routine when
//   logoAnimate is on.
// - Logo routine: waits logoDelay seconds, then while logoImage's fill amount is below 1 adds
//   0.01 and waits speedLoadLogo seconds; at 1 it waits 1.5 s, logs "Logo loaded" and ends. The
//   fill starts from the image's own value (the image keeps it within 0..1). Without a logoImage
//   it ends at its first fill step with one error line.
// - UpdateStateLoaded(message): the label's text becomes `message`; nothing without a label.
// - Log(message): "[QorvSplashScreen]: " + message to the engine's log when isDebugLog is on.
// - OnDestroyed: stops its routines.
//
// Designer fields: logoDelay, logoImage, logoAnimate, isDebugLog, speedLoadLogo, textLoaded.
// Bindable operation: UpdateStateLoaded(string).
#include <string>
#include <string_view>

#include "engine/async/routine.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/events/bindable_ops.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Qorv::QorvCore::Scripts::SplashScreen {

class QorvSplashScreen : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.Scripts.SplashScreen.QorvSplashScreen")

    static constexpr const char* kLogPrefix = "[QorvSplashScreen]: ";
    static constexpr float kFillStep = 0.01f;
    static constexpr float kLoadedPause = 1.5f;

    float logoDelay = 2.0f;
    engine::Ref<engine::Image> logoImage;
    bool logoAnimate = false;
    bool isDebugLog = true;
    float speedLoadLogo = 0.05f;
    engine::Ref<engine::Text> textLoaded;

    void InitSplashScreen();
    void UpdateStateLoaded(const std::string& message);
    void Log(std::string_view message) const;

    RW_FIELDS(QorvSplashScreen, logoDelay, logoImage, logoAnimate, isDebugLog, speedLoadLogo,
              textLoaded)
    RW_BINDABLE(QorvSplashScreen, UpdateStateLoaded)

protected:
    void OnStarted() override;
    void OnDestroyed() override;

private:
    engine::Routine LogoLoading();
};

}  // namespace Qorv::QorvCore::Scripts::SplashScreen
