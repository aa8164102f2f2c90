#pragma once
// The Facebook app-events client: initialisation from the client's settings with a locale, app
// activation, and app events with parameters.
//
// Init(...) starts the client; the start completes `initLatencyFrames()` frames later (default 1)
// in the task phase, on the main thread, never inside the call: the client then reports itself
// initialised and calls the on-init-complete handler (an exception from it is written to the
// exception log). A second Init while starting or started is ignored (recorded). Init throws
// FacebookException when the application id or the client token is empty, or when a failure is
// scripted; the client then stays uninitialised. A start scripted to hang never completes. The
// on-hide handler is never called: this client shows no user interface.
//
// ActivateApp and LogAppEvent before the start has completed are refused: recorded with
// delivered = false and one engine warning line. IsInitialized is recorded too.
//
// Records: every call in Calls(), in order, for the current World (one run of the application).
// Text() of a call never contains the client token. Settings (FacebookSettings, standing for
// the client's settings file) and failure scripts are process-wide (Reset). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/field_table.h"

namespace sdk {

struct FacebookSettings {
    std::string appId;
    std::string clientToken;
    bool cookie = true;
    bool logging = true;
    bool status = true;
    bool xfbml = false;
    bool frictionlessRequests = true;
};

using FacebookParamValue = std::variant<std::string, int32_t>;
// App-event parameters in insertion order.
using FacebookParams = std::vector<std::pair<std::string, FacebookParamValue>>;

class FacebookException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FacebookCall { Init, IsInitialized, ActivateApp, LogAppEvent };
RW_ENUM_NAMES(FacebookCall, Init, IsInitialized, ActivateApp, LogAppEvent)
const char* ToString(FacebookCall call);

struct FacebookCallRecord {
    FacebookCall call = FacebookCall::Init;
    bool delivered = false;  // Init: accepted and starting; others: the client had started
    // Init's arguments (the token is kept for the test's eyes only, never printed).
    std::string appId;
    std::string clientToken;
    bool cookie = false, logging = false, status = false, xfbml = false,
         frictionlessRequests = false;
    std::optional<std::string> authResponse;
    std::string locale;
    // LogAppEvent's arguments.
    std::string eventName;
    std::optional<float> valueToSum;
    FacebookParams parameters;

    // E.g. "LogAppEvent(fb_mobile_level_achieved, none, {fb_level=\"\", fb_success=1})" or
    // "Init(locale=en_US)".
    std::string Text() const;
};

class Facebook {
public:
    using HideHandler = std::function<void(bool shown)>;
    using InitHandler = std::function<void()>;

    static void Init(const std::string& appId, const std::string& clientToken, bool cookie,
                     bool logging, bool status, bool xfbml, bool frictionlessRequests,
                     std::optional<std::string> authResponse, const std::string& locale,
                     HideHandler onHide, InitHandler onInitComplete);
    static bool IsInitialized();
    static void ActivateApp();
    static void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                            const FacebookParams& parameters);

    // The client's settings, which callers read to pass to Init.
    static const FacebookSettings& Settings();

    // --- settings, scripts and records (tests and content) --------------------------------
    static void SetSettings(FacebookSettings settings);
    static void ThrowOnNext(FacebookCall call);
    static void SetInitLatencyFrames(int frames);  // < 1 counts as 1
    static int initLatencyFrames();
    static void SetStartHangs(bool hangs);
    static const std::vector<FacebookCallRecord>& Calls();
    // Text() of every delivered ActivateApp and LogAppEvent, in order.
    static std::vector<std::string> DeliveredEvents();
    static void Reset();
};

}  // namespace sdk
