/*
 * Runs a simulated analytics client: each call is stored as a record, checked, and marked
 * delivered, rejected or left as neither. The event methods fill a ClientCallRecord and pass it to
 * Deliver, which asks RejectionOf for a verdict, stores the event through Record and then sets its
 * outcome. Initialize records itself directly and must succeed before events count as delivered.
 * The initialised flag and the list of calls belong to the current World, while settings and
 * scripted failures are shared by the whole process and outlive any World.
 */
#include "sdk/game_analytics.h"

#include <algorithm>
#include <sstream>

#include "engine/base/log.h"
#include "engine/base/world.h"

namespace sdk::game_analytics {
namespace {

// State that a change of World does not clear; Reset does.
struct Outside {
    GameAnalyticsSettings settings;
    std::vector<ClientCall> throw_next;
};

Outside& OutsideWorld() {
    static Outside outside;
    return outside;
}

// State of one run: a new World begins uninitialised and with an empty list, so Initialize is
// needed again there.
struct RunState {
    bool initialized = false;
    std::vector<ClientCallRecord> calls;
};

RunState& Run() {
    return engine::World::Current().Statics<RunState>();
}

// Records the call, then throws when one of its kind is scripted to fail.
ClientCallRecord& Record(ClientCallRecord record) {
    // The entry is stored before the scripted throw, so a failing call still shows up in Calls()
    // with delivered false. The returned reference points into the vector and holds only until the
    // next call is recorded, since push_back may reallocate.
    RunState& run = Run();
    const ClientCall call = record.call;
    run.calls.push_back(std::move(record));
    auto& scripts = OutsideWorld().throw_next;
    // One script is used up per failing call: with AddAdEvent scripted twice, the next two ad
    // events throw and the third goes through. Scripts for other kinds stay queued.
    if (auto it = std::find(scripts.begin(), scripts.end(), call); it != scripts.end()) {
        scripts.erase(it);
        throw GameAnalyticsException(std::string("GameAnalytics: ") + ToString(call) +
                                     " failed (scripted)");
    }
    return run.calls.back();
}

// Common path of all events. The verdict is worked out before the record is moved away. When
// Record throws, neither the rejection nor the delivered flag gets written, so a scripted failure
// appears in neither DeliveredEvents() nor RejectedEvents().
void Deliver(ClientCallRecord record) {
    std::string rejection = GameAnalytics::RejectionOf(record);
    const bool ready = Run().initialized;
    ClientCallRecord& stored = Record(std::move(record));
    // The rejection test comes before the readiness test, so a malformed event sent before
    // Initialize is logged as rejected and not as dropped.
    if (!rejection.empty()) {
        stored.rejection = std::move(rejection);
        engine::Log::Warning("GameAnalytics: event rejected, " + stored.rejection + ": " +
                             stored.Text());
        return;
    }
    stored.delivered = ready;
    if (!ready) engine::Log::Warning("GameAnalytics: event dropped, the client is not initialised");
}

// The lower bound of 1 shuts out Undefined, which is 0 in each enumeration used here. The test
// relies on the values running without gaps up to `last`: for AdType, 6 (Banner) passes while 0
// and 7 fail.
template <class E>
bool InDefinedRange(E value, E last) {
    const auto number = static_cast<int32_t>(value);
    return number >= 1 && number <= static_cast<int32_t>(last);
}

// Empty when the progression strings follow the rules, else why not.
std::string ProgressionRejection(const ClientCallRecord& r) {
    // The order of the checks picks the reason reported. With parts "w1", "", "l3" the gap is
    // reported before any character is looked at; with "w:1", "", "" the loop rejects the colon.
    // Empty parts are skipped in the loop because by then they can only be permitted omissions.
    const std::string* parts[] = {&r.progression01, &r.progression02, &r.progression03};
    if (r.progression01.empty()) return "no first progression part";
    if (r.progression02.empty() && !r.progression03.empty())
        return "a third progression part without a second";
    for (const std::string* part : parts)
        if (!part->empty() && !IsValidIdPart(*part))
            return "progression part '" + *part + "' breaks the id rules";
    return {};
}

// An undefined value must still be printable, because rejection texts and Text() quote it: an
// AdType of 9 gives "9".
template <class E>
std::string NameOr(E value) {
    const std::string_view name = engine::EnumName(value);
    return name.empty() ? std::to_string(static_cast<int32_t>(value)) : std::string(name);
}

// Absent and empty fields read differently: no value gives "none", an empty list gives "{}", and
// two entries give "{a=1, b=2}".
std::string FieldsText(const CustomFields& fields) {
    if (!fields) return "none";
    std::string text = "{";
    for (size_t i = 0; i < fields->size(); ++i) {
        if (i) text += ", ";
        text += (*fields)[i].first + "=" + (*fields)[i].second;
    }
    return text + "}";
}

// A stream drops trailing zeros, so 1.5 prints as "1.5" where std::to_string would give
// "1.500000". It keeps six significant digits by default, so 1234567 prints as "1.23457e+06".
std::string FloatText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The fields every ad event carries; each overload adds its own extra value.
ClientCallRecord AdRecord(AdAction action, AdType type, const std::string& sdkName,
                          const std::string& placement, const CustomFields& fields,
                          bool mergeFields) {
    // Only the kind is given here; the other members take their defaults, so the reason and the
    // duration stay absent unless the caller sets them.
    ClientCallRecord r{ClientCall::AddAdEvent};
    r.adAction = action;
    r.adType = type;
    r.adSdkName = sdkName;
    r.adPlacement = placement;
    r.fields = fields;
    r.mergeFields = mergeFields;
    return r;
}

}  // namespace

// Explicit ranges keep the test independent of the locale. Bytes of non-ASCII UTF-8 letters fail,
// and so does ':', which is what lets it separate the parts of a design event id.
bool IsIdCharacter(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view(" -_.()!?").find(c) != std::string_view::npos;
}

// The length is counted in bytes. The explicit empty test is needed because all_of is true for an
// empty range.
bool IsValidIdPart(std::string_view part) {
    return !part.empty() && part.size() <= kMaxIdPartLength &&
           std::all_of(part.begin(), part.end(), IsIdCharacter);
}

// Walks from colon to colon; `parts` counts the parts finished before the current one. For "a:b"
// the first pass accepts "a", the second finds no colon, accepts "b" and compares 1 + 1 with the
// limit of 5. An empty id, a doubled colon or a trailing one yields an empty part and fails. Six
// good parts are all scanned, then refused by the final count.
bool IsValidDesignEventId(std::string_view id) {
    size_t parts = 0;
    for (size_t start = 0;; ++parts) {
        const size_t colon = id.find(':', start);
        if (!IsValidIdPart(id.substr(start, colon == id.npos ? id.npos : colon - start)))
            return false;
        if (colon == id.npos) return parts + 1 <= kMaxDesignIdParts;
        start = colon + 1;
    }
}

// Each overload names the highest enumerator of its type, so a value added after that one is
// refused until the bound here is moved.
bool IsDefined(ProgressionStatus value) {
    return InDefinedRange(value, ProgressionStatus::Fail);
}
bool IsDefined(AdAction value) {
    return InDefinedRange(value, AdAction::Loaded);
}
bool IsDefined(AdType value) {
    return InDefinedRange(value, AdType::Banner);
}
bool IsDefined(ErrorSeverity value) {
    return InDefinedRange(value, ErrorSeverity::Critical);
}

std::string ToString(ProgressionStatus value) {
    return NameOr(value);
}
std::string ToString(AdAction value) {
    return NameOr(value);
}
std::string ToString(AdType value) {
    return NameOr(value);
}
std::string ToString(AdError value) {
    return NameOr(value);
}
std::string ToString(ErrorSeverity value) {
    return NameOr(value);
}

const char* ToString(ClientCall call) {
    return engine::EnumNameOr(call, "?");
}

// Optional arguments are left out when absent, but empty strings keep their place: a start with
// only "world1" reads "AddProgressionEvent(Start, world1, , , none, false)".
std::string ClientCallRecord::Text() const {
    const std::string merge = mergeFields ? "true" : "false";
    std::string args;
    switch (call) {
        case ClientCall::Initialize: break;
        case ClientCall::AddProgressionEvent:
            args = ToString(progressionStatus) + ", " + progression01 + ", " + progression02 +
                   ", " + progression03;
            if (score) args += ", " + std::to_string(*score);
            args += ", " + FieldsText(fields) + ", " + merge;
            break;
        case ClientCall::NewDesignEvent:
            args = eventId;
            if (eventValue) args += ", " + FloatText(*eventValue);
            break;
        case ClientCall::AddAdEvent:
            args = ToString(adAction) + ", " + ToString(adType) + ", " + adSdkName + ", " +
                   adPlacement;
            // The AddAdEvent overloads set at most one of these two, so a single extra value
            // stands between the placement and the fields.
            if (noAdReason) args += ", " + ToString(*noAdReason);
            if (duration) args += ", " + std::to_string(*duration);
            args += ", " + FieldsText(fields) + ", " + merge;
            break;
        case ClientCall::AddErrorEvent:
            args = ToString(severity) + ", " + message.value_or("none") + ", " +
                   FieldsText(fields) + ", " + merge;
            break;
    }
    return std::string(ToString(call)) + "(" + args + ")";
}

void GameAnalytics::Initialize() {
    // A repeated call is recorded as delivered and skips the checks below. A scripted failure can
    // still throw from Record here, and the client then remains initialised.
    if (Run().initialized) {
        Record({ClientCall::Initialize}).delivered = true;
        return;
    }
    // Recorded ahead of the checks, so an attempt that throws below leaves an undelivered entry.
    Record({ClientCall::Initialize});
    if (!engine::World::Current().FindFirstOfType<GameAnalyticsComponent>())
        throw GameAnalyticsException("GameAnalytics: no client object in the loaded scenes");
    const GameAnalyticsSettings& settings = OutsideWorld().settings;
    if (settings.gameKey.empty() || settings.secretKey.empty())
        throw GameAnalyticsException("GameAnalytics: game key or secret key not set");
    Run().initialized = true;
    // back() is the entry added above; this holds as long as nothing else is recorded between the
    // two steps.
    Run().calls.back().delivered = true;
    engine::Log::Info("GameAnalytics: initialised");
}

bool GameAnalytics::IsInitialized() {
    return Run().initialized;
}

void GameAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02,
                                        const std::string& progression03,
                                        const CustomFields& fields, bool mergeFields) {
    ClientCallRecord r{ClientCall::AddProgressionEvent};
    r.progressionStatus = status;
    r.progression01 = progression01;
    r.progression02 = progression02;
    r.progression03 = progression03;
    r.fields = fields;
    r.mergeFields = mergeFields;
    Deliver(std::move(r));
}

// A score of 0 is stored as present and printed, unlike the overload without a score.
void GameAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                        const std::string& progression02,
                                        const std::string& progression03, int32_t score,
                                        const CustomFields& fields, bool mergeFields) {
    ClientCallRecord r{ClientCall::AddProgressionEvent};
    r.progressionStatus = status;
    r.progression01 = progression01;
    r.progression02 = progression02;
    r.progression03 = progression03;
    r.score = score;
    r.fields = fields;
    r.mergeFields = mergeFields;
    Deliver(std::move(r));
}

void GameAnalytics::NewDesignEvent(const std::string& eventId) {
    ClientCallRecord r{ClientCall::NewDesignEvent};
    r.eventId = eventId;
    Deliver(std::move(r));
}

// A value of 0 still counts as a value and prints as "0".
void GameAnalytics::NewDesignEvent(const std::string& eventId, float value) {
    ClientCallRecord r{ClientCall::NewDesignEvent};
    r.eventId = eventId;
    r.eventValue = value;
    Deliver(std::move(r));
}

void GameAnalytics::AddAdEvent(AdAction action, AdType type, const std::string& sdkName,
                               const std::string& placement, const CustomFields& fields,
                               bool mergeFields) {
    ClientCallRecord r = AdRecord(action, type, sdkName, placement, fields, mergeFields);
    Deliver(std::move(r));
}

void GameAnalytics::AddAdEvent(AdAction action, AdType type, const std::string& sdkName,
                               const std::string& placement, AdError noAdReason,
                               const CustomFields& fields, bool mergeFields) {
    ClientCallRecord r = AdRecord(action, type, sdkName, placement, fields, mergeFields);
    r.noAdReason = noAdReason;
    Deliver(std::move(r));
}

// AdError is a scoped enumeration and takes no implicit integer, so a plain number in this
// position selects the duration overload.
void GameAnalytics::AddAdEvent(AdAction action, AdType type, const std::string& sdkName,
                               const std::string& placement, int64_t duration,
                               const CustomFields& fields, bool mergeFields) {
    ClientCallRecord r = AdRecord(action, type, sdkName, placement, fields, mergeFields);
    r.duration = duration;
    Deliver(std::move(r));
}

void GameAnalytics::AddErrorEvent(ErrorSeverity severity, const std::optional<std::string>& message,
                                  const CustomFields& fields, bool mergeFields) {
    ClientCallRecord r{ClientCall::AddErrorEvent};
    r.severity = severity;
    r.message = message;
    r.fields = fields;
    r.mergeFields = mergeFields;
    Deliver(std::move(r));
}

// Judges the record alone and ignores whether the client has started. The first broken rule wins:
// an ad event with both action and type Undefined reports just the action.
std::string GameAnalytics::RejectionOf(const ClientCallRecord& event) {
    switch (event.call) {
        case ClientCall::Initialize: return {};
        case ClientCall::AddProgressionEvent:
            if (!IsDefined(event.progressionStatus))
                return "progression status " + ToString(event.progressionStatus) +
                       " is not defined";
            return ProgressionRejection(event);
        case ClientCall::NewDesignEvent:
            if (!IsValidDesignEventId(event.eventId))
                return "design event id '" + event.eventId + "' breaks the id rules";
            return {};
        case ClientCall::AddAdEvent:
            if (!IsDefined(event.adAction))
                return "ad action " + ToString(event.adAction) + " is not defined";
            if (!IsDefined(event.adType))
                return "ad type " + ToString(event.adType) + " is not defined";
            return {};
        case ClientCall::AddErrorEvent:
            if (!IsDefined(event.severity))
                return "error severity " + ToString(event.severity) + " is not defined";
            return {};
    }
    return {};
}

// Initialize alone reads these, so new settings have no effect on a run that is already
// initialised.
void GameAnalytics::SetSettings(GameAnalyticsSettings settings) {
    OutsideWorld().settings = std::move(settings);
}

void GameAnalytics::ThrowOnNext(ClientCall call) {
    OutsideWorld().throw_next.push_back(call);
}

// This is the live list of the current World; element references and iterators taken from it may
// not survive the next recorded call.
const std::vector<ClientCallRecord>& GameAnalytics::Calls() {
    return Run().calls;
}

std::vector<std::string> GameAnalytics::DeliveredEvents() {
    std::vector<std::string> out;
    for (const ClientCallRecord& r : Run().calls)
        if (r.delivered && r.call != ClientCall::Initialize) out.push_back(r.Text());
    return out;
}

// Events dropped for lack of initialisation are not listed, as their rejection stays empty.
std::vector<std::string> GameAnalytics::RejectedEvents() {
    std::vector<std::string> out;
    for (const ClientCallRecord& r : Run().calls)
        if (!r.rejection.empty()) out.push_back(r.Text());
    return out;
}

void GameAnalytics::Reset() {
    OutsideWorld() = Outside{};
    // Run() needs a current World, so the guard lets Reset be called between runs, when just the
    // process-wide part has to be cleared.
    if (engine::World::HasCurrent()) Run() = RunState{};
}

}  // namespace sdk::game_analytics
