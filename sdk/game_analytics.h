#pragma once
// The GameAnalytics client library: the service's five enumerations, a client component that
// marks where the client lives, and the static client calls (initialise; progression, design,
// ad and error events). Business events exist in the service but are not offered here.
//
// Initialize() needs an active GameAnalyticsComponent somewhere in the loaded scenes (designers
// put one into the client's object template) and the client settings' game key and secret key
// (GameAnalytics::SetSettings, standing for the client's settings file). A second call after a
// success does nothing. It throws GameAnalyticsException when the component is missing, when a
// key is empty, or when a failure is scripted; the client then stays uninitialised. After a
// success the client keeps what it needs itself, so its calls need no live object: the object
// may go with its scene.
//
// Every event is checked first by the service's public rules (below); one that breaks them is
// recorded as rejected (delivered = false, `rejection` saying why) with one engine warning line
// ("GameAnalytics: event rejected, <why>: <call>"), whether or not the client has started.
// Events before a successful Initialize are refused by the client: they are recorded with
// delivered = false and one engine warning line ("GameAnalytics: event dropped, the client is not
// initialised"). Events afterwards are delivered. Custom fields may be none.
//
// The service's rules:
// - an id part is 1 to 64 characters, each a letter, a digit, a space or one of -_.()!?;
// - a design event id is one to five parts joined by ':';
// - the progression strings are one to three parts: the first is required, the second optional,
//   the third only with a second; an empty string stands for a part left out;
// - a progression status, ad action, ad type and error severity is one of the service's defined
//   values, never Undefined.
//
// Records: every call (Initialize included) is kept in Calls(), in order, for the current World
// (one run of the application); Text() gives a call as "AddAdEvent(Loaded, Interstitial,
// unknown, interstitial, none, false)". Settings and failure scripts are process-wide (Reset).
// Nothing logged ever contains a key. Main thread only.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/component.h"
#include "engine/base/field_table.h"

namespace sdk::game_analytics {

enum class ProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
RW_ENUM_NAMES(ProgressionStatus, Undefined, Start, Complete, Fail)
enum class AdAction : int32_t {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6,
};
RW_ENUM_NAMES(AdAction, Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded)
enum class AdType : int32_t {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6,
};
RW_ENUM_NAMES(AdType, Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner)
enum class AdError : int32_t {
    Undefined = 0,
    Unknown = 1,
    Offline = 2,
    NoFill = 3,
    InternalError = 4,
    InvalidRequest = 5,
    UnableToPrecache = 6,
};
RW_ENUM_NAMES(AdError, Undefined, Unknown, Offline, NoFill, InternalError, InvalidRequest,
              UnableToPrecache)
enum class ErrorSeverity : int32_t {
    Undefined = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
    Critical = 5,
};
RW_ENUM_NAMES(ErrorSeverity, Undefined, Debug, Info, Warning, Error, Critical)

// Member names ("FailedShow"); the number as text outside the enumeration.
std::string ToString(ProgressionStatus value);
std::string ToString(AdAction value);
std::string ToString(AdType value);
std::string ToString(AdError value);
std::string ToString(ErrorSeverity value);

// --- the service's rules ----------------------------------------------------------------------
inline constexpr size_t kMaxIdPartLength = 64;
inline constexpr size_t kMaxDesignIdParts = 5;

// A letter, a digit, a space or one of -_.()!?.
bool IsIdCharacter(char c);
bool IsValidIdPart(std::string_view part);
bool IsValidDesignEventId(std::string_view id);
bool IsDefined(ProgressionStatus value);
bool IsDefined(AdAction value);
bool IsDefined(AdType value);
bool IsDefined(ErrorSeverity value);

// An event's custom fields, key → text, in insertion order; none when absent.
using CustomFields = std::optional<std::vector<std::pair<std::string, std::string>>>;

// Where the client lives in a scene; its object is named by whoever places it.
class GameAnalyticsComponent : public engine::Component {
    RW_COMPONENT("Sdk.GameAnalytics.GameAnalyticsComponent")
};

struct GameAnalyticsSettings {
    std::string gameKey;
    std::string secretKey;
};

class GameAnalyticsException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ClientCall {
    Initialize,
    AddProgressionEvent,  // with or without score
    NewDesignEvent,       // with or without value
    AddAdEvent,           // plain, with reason or with duration
    AddErrorEvent,
};
RW_ENUM_NAMES(ClientCall, Initialize, AddProgressionEvent, NewDesignEvent, AddAdEvent,
              AddErrorEvent)
const char* ToString(ClientCall call);

struct ClientCallRecord {
    ClientCall call = ClientCall::Initialize;
    bool delivered = false;  // Initialize: it succeeded; events: the service received them
    std::string rejection;   // why the service rejected the event; empty when it did not
    ProgressionStatus progressionStatus = ProgressionStatus::Undefined;
    std::string progression01, progression02, progression03;
    std::optional<int32_t> score;
    std::string eventId;
    std::optional<float> eventValue;
    AdAction adAction = AdAction::Undefined;
    AdType adType = AdType::Undefined;
    std::string adSdkName, adPlacement;
    std::optional<int64_t> duration;
    std::optional<AdError> noAdReason;
    ErrorSeverity severity = ErrorSeverity::Undefined;
    std::optional<std::string> message;
    CustomFields fields;
    bool mergeFields = false;

    // The call with its arguments in the client's order (fields as "none" or "{k=v, ...}").
    std::string Text() const;
};

class GameAnalytics {
public:
    static void Initialize();
    static bool IsInitialized();

    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02,
                                    const std::string& progression03, const CustomFields& fields,
                                    bool mergeFields);
    static void AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                    const std::string& progression02,
                                    const std::string& progression03, int32_t score,
                                    const CustomFields& fields, bool mergeFields);
    static void NewDesignEvent(const std::string& eventId);
    static void NewDesignEvent(const std::string& eventId, float value);
    static void AddAdEvent(AdAction action, AdType type, const std::string& sdkName,
                           const std::string& placement, const CustomFields& fields,
                           bool mergeFields);
    static void AddAdEvent(AdAction action, AdType type, const std::string& sdkName,
                           const std::string& placement, AdError noAdReason,
                           const CustomFields& fields, bool mergeFields);
    static void AddAdEvent(AdAction action, AdType type, const std::string& sdkName,
                           const std::string& placement, int64_t duration,
                           const CustomFields& fields, bool mergeFields);
    static void AddErrorEvent(ErrorSeverity severity, const std::optional<std::string>& message,
                              const CustomFields& fields, bool mergeFields);

    // --- settings, scripts and records (tests and content) --------------------------------
    static void SetSettings(GameAnalyticsSettings settings);
    // The next call of that kind throws GameAnalyticsException (recorded, not delivered).
    static void ThrowOnNext(ClientCall call);
    static const std::vector<ClientCallRecord>& Calls();
    // Text() of every delivered event (Initialize left out), in order.
    static std::vector<std::string> DeliveredEvents();
    // Text() of every rejected event, in order.
    static std::vector<std::string> RejectedEvents();
    // Why the service would reject this event; empty when it would take it.
    static std::string RejectionOf(const ClientCallRecord& event);
    static void Reset();
};

}  // namespace sdk::game_analytics
