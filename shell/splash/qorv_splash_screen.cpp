/*
 * Shows the loader's messages in a label and fills the logo step by step in a routine. OnStarted
 * first connects the label to the loader, then InitSplashScreen sets the flag the loader waits for
 * and may start LogoLoading. The logo runs on its own from there, so its length does not hold back
 * the flag.
 */
#include "shell/splash/qorv_splash_screen.h"

#include "core/base/qorv_log.h"
#include "engine/base/log.h"
#include "shell/bootstrap/qorv_loader.h"
#include "shell/game_settings/qorv_game_settings.h"

namespace Qorv::QorvCore::Scripts::SplashScreen {

using Scripts::Log::QorvLog;

void QorvSplashScreen::OnStarted() {
    engine::Ref<QorvSplashScreen> self(this);
    Core::QorvLoader::AppendUpdateStateLoader([self](const std::string& message) {
        if (self) self->UpdateStateLoaded(message);
    });
    InitSplashScreen();
}

void QorvSplashScreen::OnDestroyed() {
    // Keeps LogoLoading from resuming on a component that is gone.
    engine::StopAllRoutines(*this);
}

void QorvSplashScreen::InitSplashScreen() {
    using Settings = GameSettings::QorvGameSettings;
    if (Settings* settings = Patterns::QorvSingleton<Settings>::Instance()) {
        settings->splashScreenLoaded = true;
    } else {
        QorvLog::LogError("QorvSplashScreen",
                          "no game settings instance; the splash could not report itself "
                          "loaded");
    }
    // Started after the flag is set, as the fill takes seconds.
    if (logoAnimate) engine::StartRoutine(*this, LogoLoading());
}

void QorvSplashScreen::UpdateStateLoaded(const std::string& message) {
    if (engine::Text* label = textLoaded.get()) label->SetText(message);
}

void QorvSplashScreen::Log(std::string_view message) const {
    if (isDebugLog) engine::Log::Info(std::string(kLogPrefix).append(message));
}

engine::Routine QorvSplashScreen::LogoLoading() {
    co_await engine::WaitForSeconds(logoDelay);
    for (;;) {
        // Fetched anew in each round, because the image may disappear during a wait.
        engine::Image* logo = logoImage.get();
        if (!logo) {
            engine::Log::Error(std::string(kLogPrefix) +
                               "logoAnimate is on but logoImage is not set; the logo does not "
                               "fill");
            co_return;
        }
        // From an empty image this takes about 100 steps of 0.01; with the default 0.05 s per step
        // that is roughly 5 s, besides the 2 s before and 1.5 s after.
        if (logo->fillAmount() < 1.0f) {
            logo->SetFillAmount(logo->fillAmount() + kFillStep);
            co_await engine::WaitForSeconds(speedLoadLogo);
        } else {
            co_await engine::WaitForSeconds(kLoadedPause);
            Log("Logo loaded");
            co_return;
        }
    }
}

}  // namespace Qorv::QorvCore::Scripts::SplashScreen
