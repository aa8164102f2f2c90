/*
 * Turns game analytics records into Facebook client calls. Registration gives the loader a
 * factory; constructing a provider subscribes the static OnLogEvent, and Initialize starts the
 * client when consent and settings allow it. The client answers later through OnInitComplete,
 * which sets the per-world flag that FireProgressionEvent checks before sending. The handlers are
 * static, so they use no provider instance and share that one flag.
 */
#include "analytics_providers/qorv_facebook_analytics_provider.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "analytics/event_param.h"
#include "analytics/qorv_analytics.h"
#include "core/base/qorv_log.h"
#include "sdk/facebook.h"
#include "sdk/platform.h"
#include "shell/bootstrap/qorv_loader.h"
#include "shell/game_settings/qorv_game_settings.h"

namespace {

namespace Analytics = ::Qorv::QorvCore::Scripts::GameAnalytics;
using Analytics::Runtime::EventParam;
using Analytics::Runtime::QorvAnalyticsEventType;
using AppEvent = ::Qorv::QorvCore::Qorv::QorvCore::Scripts::GameAnalytics::Application::
    QorvAnalyticsApplicationEventType;
using Level = Analytics::Game::QorvAnalyticsGameEventType;
using ::Qorv::QorvCore::Scripts::GameSettings::QorvGameSettings;
using ::Qorv::QorvCore::Scripts::GameSettings::QorvGameSettingsSo;
using ::Qorv::QorvCore::Scripts::Log::QorvLog;

constexpr std::string_view kLogTag = "GameAnalytics";
// Its address, not its value, is the subscription's id: Add and RemoveById must both receive
// &kSubscription, or the removal would not match the handler.
constexpr char kSubscription = 0;

struct FacebookProviderState {
    // Set in OnInitComplete rather than when Init is called, so it stays false while the start is
    // pending.
    bool inited = false;
};

FacebookProviderState& State() {
    return engine::World::Current().Statics<FacebookProviderState>();
}

// Returns null when there is no settings instance or it holds no asset, which ShouldStart treats
// as a refusal. The pointer is borrowed from the instance, so read it at once rather than keep it.
const QorvGameSettingsSo* Settings() {
    if (!QorvGameSettings::HasInstance()) return nullptr;
    QorvGameSettings* settings = QorvGameSettings::Instance();
    return settings ? settings->qorvGameSettingsSo.get() : nullptr;
}

}  // namespace

void QorvFacebookAnalyticsProvider::RegisterAtStartup() {
    QorvLog::Log(TAG, "RegisterAtStartup");
    static const ::Qorv::QorvCore::Scripts::Core::AnalyticsProviderFactory factory =
        []() -> std::shared_ptr<Analytics::IAnalyticsProvider> {
        return std::make_shared<QorvFacebookAnalyticsProvider>();
    };
    ::Qorv::QorvCore::Scripts::Core::QorvLoader::AppendAnalyticsFactory(factory);
}

QorvFacebookAnalyticsProvider::QorvFacebookAnalyticsProvider() {
    // Subscribes here rather than in Initialize, so records arrive even if the client is not
    // started; the handlers therefore check the client's state themselves.
    RegisterEvents();
}

bool QorvFacebookAnalyticsProvider::ShouldStart(bool consent, const QorvGameSettingsSo* settings,
                                                bool in_editor) {
    // The null test comes first, so the switches are read only from an existing asset.
    return settings && ShouldStartService(consent, settings->facebookEnabled, in_editor,
                                          settings->facebookInEditorEnabled);
}

void QorvFacebookAnalyticsProvider::Initialize(bool consent, engine::Component* /*root*/) {
    if (!ShouldStart(consent, Settings(), sdk::Platform::isEditor())) return;
    const sdk::FacebookSettings& client = sdk::Facebook::Settings();
    // Returning from Init does not mean the client is ready; readiness is reported through
    // OnInitComplete, so the flag must not be set here.
    sdk::Facebook::Init(client.appId, client.clientToken, client.cookie, client.logging,
                        client.status, client.xfbml, client.frictionlessRequests, std::nullopt,
                        kLocale, &OnHideUnity, &OnInitComplete);
}

void QorvFacebookAnalyticsProvider::RegisterEvents() {
    Analytics::QorvAnalytics::OnLogEvent().Add(&QorvFacebookAnalyticsProvider::OnLogEvent,
                                               &kSubscription);
}

void QorvFacebookAnalyticsProvider::UnregisterEvents() {
    Analytics::QorvAnalytics::OnLogEvent().RemoveById(&kSubscription);
}

void QorvFacebookAnalyticsProvider::OnLogEvent(QorvGameEvent gameEvent) {
    switch (gameEvent.QorvAnalyticsEventType) {
        case QorvAnalyticsEventType::Level: FireProgressionEvent(gameEvent); break;
        case QorvAnalyticsEventType::Application: {
            const AppEvent sub = gameEvent.QorvAnalyticsApplicationEventType;
            // Asks the client itself, whereas level records rely on the flag set by
            // OnInitComplete.
            if ((sub == AppEvent::Started || sub == AppEvent::Resumed) &&
                sdk::Facebook::IsInitialized())
                sdk::Facebook::ActivateApp();
            break;
        }
        default: break;
    }
}

bool QorvFacebookAnalyticsProvider::Inited() {
    return State().inited;
}

void QorvFacebookAnalyticsProvider::FireProgressionEvent(QorvGameEvent gameEvent) {
    QorvLog::Log(kLogTag, " Progression Event!");
    try {
        // Read before the flag is tested, so a mission id of the wrong type is logged as a failure
        // even while the client is not started.
        const std::optional<std::string> mission =
            gameEvent.TryGetParam<std::string>(EventParam::MissionID);
        if (!State().inited) return;
        sdk::FacebookParams params{{"fb_level", mission.value_or("")}};
        switch (gameEvent.EventType) {
            // Leaves silently, while a value outside the enum throws below and ends as a warning.
            case Level::Undefined: return;
            case Level::Start: params.emplace_back("fb_description", "Level Started"); break;
            case Level::Complete:
                params.emplace_back("fb_success", 1);
                params.emplace_back("fb_num_items", 0);
                params.emplace_back("fb_description", "Level Complete");
                break;
            case Level::Fail:
                params.emplace_back("fb_success", 0);
                params.emplace_back("fb_num_items", 0);
                params.emplace_back("fb_description", "Level Failed");
                break;
            case Level::Restart: params.emplace_back("fb_description", "Level Restart"); break;
            default:
                throw std::out_of_range("EventType: " +
                                        std::to_string(static_cast<int32_t>(gameEvent.EventType)));
        }
        sdk::Facebook::LogAppEvent(kLevelAchieved, std::nullopt, params);
    } catch (const std::exception& e) {
        // Stops the error here so that a bad record does not disturb the code that raised it;
        // exceptions not derived from std::exception still pass through.
        QorvLog::LogWarning(kLogTag, std::string("event failed! ") + e.what());
    }
}

void QorvFacebookAnalyticsProvider::OnInitComplete() {
    // Set before ActivateApp, so an error thrown by the activation still leaves level events
    // enabled.
    State().inited = true;
    sdk::Facebook::ActivateApp();
}

void QorvFacebookAnalyticsProvider::OnHideUnity(bool /*shown*/) {}

engine::StartupModule QorvFacebookAnalyticsProviderStartupModule() {
    return {"QorvFacebookAnalyticsProvider",
            &QorvFacebookAnalyticsProvider::RegisterAtStartup,
            {},
            {},
            {},
            {}};
}
