/*
 * Translates analytics records into calls on the GameAnalytics wrapper. At start-up a factory goes
 * to the loader; constructing a provider subscribes the static OnLogEvent, which picks one Fire
 * method by the record's kind. The Fire methods that send do their mapping inside Guarded, so a
 * record is either mapped completely and handed to the wrapper or dropped with a warning. The
 * provider objects hold no data of their own: the subscription is shared through one static id,
 * and Initialize gives it up when the wrapper does not start.
 */
#include "analytics_providers/game_analytics_provider.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "analytics/analytics_errors.h"
#include "analytics/event_param.h"
#include "analytics/qorv_analytics.h"
#include "analytics_providers/game_analytics_ids.h"
#include "analytics_providers/qorv_game_analytics_wrapper.h"
#include "core/base/qorv_log.h"
#include "sdk/platform.h"
#include "shell/bootstrap/qorv_loader.h"
#include "shell/game_settings/qorv_game_settings.h"

namespace Qorv::QorvGameAnalytics::Scripts {
namespace {

namespace ga = sdk::game_analytics;
namespace Analytics = ::Qorv::QorvCore::Scripts::GameAnalytics;
using Analytics::Runtime::EventParam;
using Analytics::Runtime::QorvAnalyticsAdErrorType;
using Analytics::Runtime::QorvAnalyticsEventType;
using ::Qorv::QorvCore::Scripts::Core::QorvLoader;
using ::Qorv::QorvCore::Scripts::GameSettings::QorvGameSettings;
using ::Qorv::QorvCore::Scripts::GameSettings::QorvGameSettingsSo;
using ::Qorv::QorvCore::Scripts::Log::QorvLog;
using AdAction = Analytics::Ad::QorvAnalyticsAdEventType;

constexpr std::string_view kLogTag = "GameAnalytics";
// Identifies this module's subscriptions on OnLogEvent.
constexpr char kSubscription = 0;

// Null when there is no settings instance or it holds no asset. ShouldStart accepts that null, so
// Initialize must call it before reading any field.
const QorvGameSettingsSo* Settings() {
    if (!QorvGameSettings::HasInstance()) return nullptr;
    QorvGameSettings* settings = QorvGameSettings::Instance();
    return settings ? settings->qorvGameSettingsSo.get() : nullptr;
}

// The fallback replaces only an absent value; a text that is present but empty comes back as "".
std::string TextOr(const GameAnalyticsProvider::QorvGameEvent& e, std::string_view key,
                   const char* fallback) {
    return e.TryGetParam<std::string>(key).value_or(fallback);
}

// The service has no action for a hidden (closed) advert, nor for an undefined one.
ga::AdAction MapAdAction(AdAction action) {
    // There is no default case: Undefined, Hide and any number outside the enumeration all reach
    // the throw below, which Guarded turns into a warning. LoadFail shares FailedShow with
    // ShowFail, so the sent action alone does not tell them apart.
    switch (action) {
        case AdAction::Clicked: return ga::AdAction::Clicked;
        case AdAction::Show: return ga::AdAction::Show;
        case AdAction::ShowFail: return ga::AdAction::FailedShow;
        case AdAction::RewardRecieved: return ga::AdAction::RewardReceived;
        case AdAction::Loaded: return ga::AdAction::Loaded;
        case AdAction::LoadFail: return ga::AdAction::FailedShow;
        case AdAction::Undefined:
        case AdAction::Hide: break;
    }
    throw std::invalid_argument("ad action " + std::to_string(static_cast<int32_t>(action)) +
                                " has no GameAnalytics action; not sent");
}

// Converts between two enumerations by number, so both must give the same meaning to 1 through
// last. Anything else becomes the zero value, which callers compare with Undefined: with last = 6,
// 6 stays 6, while 0, -1 and 7 become 0.
template <class Target, class Source>
Target PassInRange(Source value, int32_t last) {
    const auto number = static_cast<int32_t>(value);
    return number >= 1 && number <= last ? static_cast<Target>(number) : Target{};
}

// Runs one mapping; an error drops the event with a warning.
template <class F>
void Guarded(std::string_view prefix, F&& fire) {
    // Both catches are needed: this runs inside the sender's OnLogEvent call, and an error that
    // escaped would reach the code that logged the record. The second one takes thrown objects
    // that do not derive from std::exception.
    try {
        fire();
    } catch (const std::exception& e) {
        QorvLog::LogWarning(kLogTag, std::string(prefix) + e.what());
    } catch (...) {
        QorvLog::LogWarning(kLogTag, std::string(prefix) + "unknown error");
    }
}

}  // namespace

void GameAnalyticsProvider::RegisterAtStartup() {
    QorvLog::Log(TAG, "RegisterAtStartup");
    // Built once, on the first call, and reused by later ones. No provider exists, and nothing is
    // subscribed, until the factory is invoked.
    static const ::Qorv::QorvCore::Scripts::Core::AnalyticsProviderFactory factory =
        []() -> std::shared_ptr<Analytics::IAnalyticsProvider> {
        return std::make_shared<GameAnalyticsProvider>();
    };
    QorvLoader::AppendAnalyticsFactory(factory);
}

GameAnalyticsProvider::GameAnalyticsProvider() {
    // Subscribing here rather than in Initialize means records already reach OnLogEvent between
    // construction and Initialize.
    RegisterEvents();
}

bool GameAnalyticsProvider::ShouldStart(bool consent, const QorvGameSettingsSo* settings,
                                        bool in_editor) {
    // The null test must stay first, because the arguments after it read through settings.
    return settings && ShouldStartService(consent, settings->gameAnalyticsEnabled, in_editor,
                                          settings->gameAnalyticsInEditorEnabled);
}

void GameAnalyticsProvider::Initialize(bool consent, engine::Component* /*root*/) {
    const QorvGameSettingsSo* settings = Settings();
    if (!ShouldStart(consent, settings, sdk::Platform::isEditor())) return;
    const engine::Object* prefab = settings->gameAnalyticsPrefab.get();
    if (!prefab)
        throw Analytics::Runtime::NullReferenceError(
            "GameAnalyticsProvider: gameAnalyticsPrefab is not set");
    // The template is placed in the world before the wrapper starts, and after the null check, so
    // a missing one throws with nothing instantiated.
    engine::World::Current().Instantiate(*prefab);
    // When the wrapper reports that it did not start, one subscription is withdrawn, so this
    // provider's share of later records is no longer forwarded.
    if (!QorvGameAnalyticsWrapper::Initialize(true)) UnregisterEvents();
}

void GameAnalyticsProvider::RegisterEvents() {
    Analytics::QorvAnalytics::OnLogEvent().Add(&GameAnalyticsProvider::OnLogEvent, &kSubscription);
}

void GameAnalyticsProvider::UnregisterEvents() {
    // The id is the address of kSubscription, not its value, so adding and removing must both use
    // this same object.
    Analytics::QorvAnalytics::OnLogEvent().RemoveById(&kSubscription);
}

void GameAnalyticsProvider::OnLogEvent(QorvGameEvent gameEvent) {
    switch (gameEvent.QorvAnalyticsEventType) {
        case QorvAnalyticsEventType::Ad: FireAdEvent(gameEvent); break;
        case QorvAnalyticsEventType::Level: FireProgressionEvent(gameEvent); break;
        case QorvAnalyticsEventType::IAP: FireBusinessEvent(gameEvent); break;
        case QorvAnalyticsEventType::Debug:
        case QorvAnalyticsEventType::Heartbeat: FireDesignEvent(gameEvent); break;
        case QorvAnalyticsEventType::Error: FireErrorEvent(gameEvent); break;
        default: break;
    }
}

void GameAnalyticsProvider::FireProgressionEvent(QorvGameEvent gameEvent) {
    QorvLog::Log(kLogTag, " Progression Event!");
    Guarded("event failed! ", [&] {
        using Level = Analytics::Game::QorvAnalyticsGameEventType;
        // The range is checked on the number before any cast to the service's enumeration. A
        // subtype of 5 is above Restart (4) and ends as the warning "event failed! EventType: 5".
        const auto subtype = static_cast<int32_t>(gameEvent.EventType);
        if (subtype < 0 || subtype > static_cast<int32_t>(Level::Restart))
            throw std::out_of_range("EventType: " + std::to_string(subtype));
        if (gameEvent.EventType == Level::Undefined)
            throw std::invalid_argument("EventType: Undefined has no progression status");
        // A restart starts the level again.
        const ga::ProgressionStatus status = gameEvent.EventType == Level::Restart
                                                 ? ga::ProgressionStatus::Start
                                                 : static_cast<ga::ProgressionStatus>(subtype);
        // Missing texts are passed as "", which stays empty through the id rules. That lets the
        // empty p1 test below catch both a missing and an empty missionID.
        auto [p1, p2, p3] =
            GameAnalyticsProgression(TextOr(gameEvent, EventParam::MissionID, ""),
                                     TextOr(gameEvent, EventParam::LevelCollection1, ""),
                                     TextOr(gameEvent, EventParam::LevelCollection2, ""));
        if (p1.empty()) throw std::invalid_argument("no missionID for the first progression part");
        // Read as a plain integer, so a missing score cannot be told from a real 0.
        const int32_t score = gameEvent.TryGetParam<int32_t>(EventParam::UserScore);
        QorvGameAnalyticsWrapper::TrackProgressEvent(status, std::move(p1), std::move(p2),
                                                     std::move(p3), score, std::nullopt);
    });
}

void GameAnalyticsProvider::FireAdEvent(QorvGameEvent gameEvent) {
    QorvLog::Log(kLogTag, "Ad Event!");
    Guarded("", [&] {
        const AdAction action = gameEvent.QorvAnalyticsAdEventType;
        // Mapped first, so a Hide or Undefined action is dropped before any parameter is read.
        const ga::AdAction sent_action = MapAdAction(action);
        const ga::AdType type = PassInRange<ga::AdType>(gameEvent.QorvAnalyticsAdType, 6);
        if (type == ga::AdType::Undefined)
            throw std::invalid_argument("ad type undefined; not sent");
        std::string placement = TextOr(gameEvent, EventParam::ADPlacement, "unknown");
        std::string sdk_name = TextOr(gameEvent, EventParam::ADProvider, "unknown");
        std::optional<ga::AdError> reason;
        // The reason stays unset for successful actions. For a failure it is always set, even if
        // only to Undefined: an adErrorType of 7 gives a reason of Undefined, not an absent one.
        if (action == AdAction::ShowFail || action == AdAction::LoadFail)
            reason = PassInRange<ga::AdError>(
                gameEvent.TryGetParam<QorvAnalyticsAdErrorType>(EventParam::ADErrorType), 6);
        QorvGameAnalyticsWrapper::TrackAdEvent(sent_action, std::move(placement),
                                               std::move(sdk_name), type, std::nullopt, reason,
                                               std::nullopt);
    });
}

void GameAnalyticsProvider::FireBusinessEvent(QorvGameEvent /*gameEvent*/) {
    QorvLog::Log(kLogTag, "GameAnalytics: Business events not implemented!");
}

void GameAnalyticsProvider::FireDesignEvent(QorvGameEvent gameEvent) {
    QorvLog::Log(kLogTag, "GameAnalytics: Firing Design Event!");
    Guarded("", [&] {
        const std::string kind(Analytics::Runtime::EnumName(gameEvent.QorvAnalyticsEventType));
        // A missing message, "" and "::" all leave no part, so the id falls back to the kind's
        // name; "shop:open now" becomes "shop:open_now".
        std::string id =
            GameAnalyticsDesignId(TextOr(gameEvent, EventParam::Message, "")).value_or(kind);
        // Asked for as an optional, so an event without a value stays distinct from one whose
        // value is 0.
        const std::optional<float> value =
            gameEvent.TryGetParam<std::optional<float>>(EventParam::MessageValue);
        QorvGameAnalyticsWrapper::TrackDesignEvent(std::move(id), value, std::nullopt);
    });
}

void GameAnalyticsProvider::FireErrorEvent(QorvGameEvent gameEvent) {
    QorvLog::Log(kLogTag, "GameAnalytics: Firing Error Event!");
    Guarded("", [&] {
        using Severity = Analytics::LogEvents::QorvAnalyticsLogEventsEventType;
        std::optional<std::string> message =
            gameEvent.TryGetParam<std::string>(EventParam::Message);
        // Only 1 to 5 pass; a missing errorType or a 6 becomes Undefined and is then raised to
        // Error, so the event is sent rather than dropped.
        ga::ErrorSeverity severity = PassInRange<ga::ErrorSeverity>(
            gameEvent.TryGetParam<Severity>(EventParam::ErrorType), 5);
        // An error event of no known severity is reported as an error.
        if (severity == ga::ErrorSeverity::Undefined) severity = ga::ErrorSeverity::Error;
        std::vector<std::pair<std::string, std::string>> fields;
        // EventParams may be null, which leaves the list empty. No key is skipped, so the message
        // and error type also appear among the fields.
        if (gameEvent.EventParams)
            for (const auto& [key, value] : *gameEvent.EventParams)
                if (!value.IsNothing()) fields.emplace_back(key, value.ToText());
        QorvGameAnalyticsWrapper::TrackErrorEvent(severity, std::move(message), std::move(fields));
    });
}

engine::StartupModule GameAnalyticsProviderStartupModule() {
    return {"GameAnalyticsProvider", &GameAnalyticsProvider::RegisterAtStartup, {}, {}, {}, {}};
}

}  // namespace Qorv::QorvGameAnalytics::Scripts
