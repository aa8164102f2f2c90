/*
 * Plays the part of the Facebook client by recording calls per World and answering from
 * process-wide settings and scripts. A successful Init marks the client as starting, and a
 * delivery posted through the SDK module later marks it initialised and runs the caller's handler.
 * App events made before that point are recorded but marked as not delivered, with a warning. Each
 * public call records itself first and then works on the last record, so that order has to be
 * kept.
 */
#include "sdk/facebook.h"

#include <algorithm>
#include <sstream>

#include "engine/base/log.h"
#include "engine/base/world.h"
#include "sdk/sdk_module.h"

namespace sdk {
namespace {

struct Outside {
    FacebookSettings settings;
    std::vector<FacebookCall> throw_next;
    int latency_frames = 1;
    bool start_hangs = false;
};

Outside& OutsideWorld() {
    static Outside outside;
    return outside;
}

// Starting and initialized are not both true: Init sets the first, and the delivery clears it as
// it sets the second.
struct RunState {
    bool starting = false;
    bool initialized = false;
    std::vector<FacebookCallRecord> calls;
};

RunState& Run() {
    return engine::World::Current().Statics<RunState>();
}

void Record(FacebookCallRecord record) {
    // Copied out first because the record is moved into the list on the next line.
    const FacebookCall call = record.call;
    Run().calls.push_back(std::move(record));
    auto& scripts = OutsideWorld().throw_next;
    // The record is already in the list when this throws, and one script is used up per throw.
    if (auto it = std::find(scripts.begin(), scripts.end(), call); it != scripts.end()) {
        scripts.erase(it);
        throw FacebookException(std::string("Facebook: ") + ToString(call) + " failed (scripted)");
    }
}

// Works on the last record, so it must directly follow the Record() call it belongs to; with an
// empty list back() would be undefined.
void MarkDelivery() {
    const bool ready = Run().initialized;
    Run().calls.back().delivered = ready;
    if (!ready) engine::Log::Warning("Facebook: call refused, the client has not started");
}

// Text is quoted and integers are not, so the string "3" and the number 3 remain distinct in the
// output.
std::string ValueText(const FacebookParamValue& value) {
    if (auto* text = std::get_if<std::string>(&value)) return "\"" + *text + "\"";
    return std::to_string(std::get<int32_t>(value));
}

}  // namespace

const char* ToString(FacebookCall call) {
    return engine::EnumNameOr(call, "?");
}

std::string FacebookCallRecord::Text() const {
    switch (call) {
        case FacebookCall::Init: return "Init(locale=" + locale + ")";
        case FacebookCall::IsInitialized: return "IsInitialized()";
        case FacebookCall::ActivateApp: return "ActivateApp()";
        case FacebookCall::LogAppEvent: break;
    }
    // With the value 2.5 and the parameters level = 3 and mode = easy, an event named Win reads
    // LogAppEvent(Win, 2.5, {level=3, mode="easy"}).
    std::string text = "LogAppEvent(" + eventName + ", ";
    // Tests whether a value is present, not its size, so a sum of 0 prints as 0 and not as none.
    if (valueToSum) {
        std::ostringstream out;
        out << *valueToSum;
        text += out.str();
    } else {
        text += "none";
    }
    text += ", {";
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (i) text += ", ";
        text += parameters[i].first + "=" + ValueText(parameters[i].second);
    }
    return text + "})";
}

void Facebook::Init(const std::string& appId, const std::string& clientToken, bool cookie,
                    bool logging, bool status, bool xfbml, bool frictionlessRequests,
                    std::optional<std::string> authResponse, const std::string& locale,
                    HideHandler onHide, InitHandler onInitComplete) {
    (void)onHide;  // no user interface to hide
    FacebookCallRecord record{FacebookCall::Init};
    record.appId = appId;
    record.clientToken = clientToken;
    record.cookie = cookie;
    record.logging = logging;
    record.status = status;
    record.xfbml = xfbml;
    record.frictionlessRequests = frictionlessRequests;
    record.authResponse = std::move(authResponse);
    record.locale = locale;
    Record(std::move(record));
    RunState& run = Run();
    // Covers a start in flight as well as a finished one. The second caller's completion handler
    // is dropped and never runs.
    if (run.starting || run.initialized) {
        engine::Log::Warning("Facebook: Init ignored, the client is already started");
        return;
    }
    // Thrown before starting is set, so a later Init with both values filled in can still go
    // ahead.
    if (appId.empty() || clientToken.empty())
        throw FacebookException("Facebook: application id or client token not set");
    run.calls.back().delivered = true;
    run.starting = true;
    // Leaves starting true with nothing posted: the handler never runs, IsInitialized() stays
    // false, and further Init calls in this run are ignored.
    if (OutsideWorld().start_hangs) return;
    SdkModule::Current().Post(OutsideWorld().latency_frames, [handler = std::move(onInitComplete)] {
        RunState& state = Run();
        state.starting = false;
        // Set before the handler runs, so events the handler logs count as delivered.
        state.initialized = true;
        if (handler) handler();
    });
}

bool Facebook::IsInitialized() {
    Record({FacebookCall::IsInitialized});
    // This query needs no started client, so it is marked as delivered whatever the answer.
    Run().calls.back().delivered = true;
    return Run().initialized;
}

void Facebook::ActivateApp() {
    Record({FacebookCall::ActivateApp});
    MarkDelivery();
}

void Facebook::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                           const FacebookParams& parameters) {
    FacebookCallRecord record{FacebookCall::LogAppEvent};
    record.eventName = eventName;
    record.valueToSum = valueToSum;
    record.parameters = parameters;
    Record(std::move(record));
    MarkDelivery();
}

const FacebookSettings& Facebook::Settings() {
    return OutsideWorld().settings;
}
void Facebook::SetSettings(FacebookSettings settings) {
    OutsideWorld().settings = std::move(settings);
}
void Facebook::ThrowOnNext(FacebookCall call) {
    OutsideWorld().throw_next.push_back(call);
}
void Facebook::SetInitLatencyFrames(int frames) {
    // At least one frame, so the completion handler is not asked for with no delay.
    OutsideWorld().latency_frames = frames < 1 ? 1 : frames;
}
int Facebook::initLatencyFrames() {
    return OutsideWorld().latency_frames;
}
void Facebook::SetStartHangs(bool hangs) {
    OutsideWorld().start_hangs = hangs;
}
const std::vector<FacebookCallRecord>& Facebook::Calls() {
    return Run().calls;
}

std::vector<std::string> Facebook::DeliveredEvents() {
    std::vector<std::string> out;
    // Keeps call order and leaves out Init and IsInitialized records, which can be marked as
    // delivered but are not app events.
    for (const FacebookCallRecord& r : Run().calls)
        if (r.delivered &&
            (r.call == FacebookCall::ActivateApp || r.call == FacebookCall::LogAppEvent))
            out.push_back(r.Text());
    return out;
}

void Facebook::Reset() {
    OutsideWorld() = Outside{};
    // The run state is touched only when a World exists; settings and scripts are reset in both
    // cases.
    if (engine::World::HasCurrent()) Run() = RunState{};
}

}  // namespace sdk
