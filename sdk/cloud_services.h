#pragma once
// The cloud-services client: service initialisation, anonymous authentication and remote
// configuration, answered offline by a scripted configuration server.
//
// Asynchronous answers (initialisation, sign-in, fetch) arrive through the SDK module
// (sdk_module.h) in the task phase of a later frame, `answerLatencyFrames()` frames after the call
// (default 1), on the main thread; never inside the call. The client's run state (initialisation,
// sign-in, the application configuration, the fetch-completed listeners) belongs to the current
// World, one run of the application; the server's values and the failure scripts are
// process-wide, like the outside world they stand for. Every call is recorded by name in
// CloudServices::Calls().
//
// Initialisation: InitializeAsync() gives a task that completes when the services are ready or
// faults with CloudServicesException. Callers while an initialisation is in flight share it (the
// same outcome, one initialisation started); after success a call completes at once; after a
// failure the next call starts a new initialisation.
//
// Authentication: SignInAnonymouslyAsync() faults unless the services were initialised when it
// was called; each scripted sign-in failure faults one sign-in. A success signs the player in
// for the rest of the run.
//
// Remote configuration: FetchConfigs(user, app) returns at once; the answer is raised through
// FetchCompleted later. Its origin is decided when the fetch is made:
// - Remote: the internet is reachable (Platform::internetReachable()), the services are
//   initialised, the player is signed in and no server failure is scripted. The answer carries the
//   server's values at the time of the call; they also replace the cache (remote_config_cache.h,
//   kept in the persistent data folder between runs).
// - Otherwise Cached when a cache exists at delivery (its values), else Default (no values).
// When the answer is delivered, AppConfig() takes its values (Default: none, so every getter
// returns its fallback), then FetchCompleted is raised. A scripted origin (ScriptNextOrigin)
// overrides the rule for one fetch; an origin outside the three leaves AppConfig() unchanged.
// The user and application attributes are accepted for targeting and ignored by this server.
//
// Logging: lines name keys and call names only, never a value (values may be application keys).
// Main thread only: calls from another thread throw std::logic_error.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/task.h"
#include "engine/base/event.h"
#include "engine/base/field_table.h"
#include "sdk/config_values.h"

namespace sdk {

// The calls of the client, as recorded in CloudServices::Calls() (getters with their key, e.g.
// "GetFloat(CooldownAdsShow)") and as named by ThrowOnNext.
enum class CloudCall {
    InternetReachable,
    InitializeAsync,
    IsSignedIn,
    SignInAnonymouslyAsync,
    FetchConfigs,
    GetFloat,
    GetBool,
    GetString,
    GetInt,
};
RW_ENUM_NAMES(CloudCall, InternetReachable, InitializeAsync, IsSignedIn, SignInAnonymouslyAsync,
              FetchConfigs, GetFloat, GetBool, GetString, GetInt)
const char* ToString(CloudCall call);

enum class ServicesInitializationState { Uninitialized, Initializing, Initialized, Failed };
RW_ENUM_NAMES(ServicesInitializationState, Uninitialized, Initializing, Initialized, Failed)
const char* ToString(ServicesInitializationState state);

// The failure of an initialisation, a sign-in or a call scripted to throw.
class CloudServicesException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CloudServices {
public:
    // Whether an internet connection is available (the platform's reachability).
    static bool InternetReachable();
    static engine::Task<void> InitializeAsync();
    static ServicesInitializationState State();

    // --- records and scripts (tests and content) ------------------------------------------
    static const std::vector<std::string>& Calls();
    static void ClearCalls();
    // Initialisations actually started (shared calls count once).
    static int InitializationsStarted();
    static void SetAnswerLatencyFrames(int frames);  // < 1 counts as 1
    static int answerLatencyFrames();
    // The next `count` initialisations fault.
    static void FailNextInitializations(int count = 1);
    // The next `count` calls of `call` throw CloudServicesException inside the call (a getter,
    // the fetch, the reachability check; the task calls throw instead of returning a task).
    static void ThrowOnNext(CloudCall call, int count = 1);
    // Scripts, records, latency and the server's values back to their defaults. The current
    // run's state and the cache file are left alone (a new World starts a new run).
    static void Reset();
};

class Authentication {
public:
    static bool IsSignedIn();
    static engine::Task<void> SignInAnonymouslyAsync();
    // The next `count` sign-ins fault.
    static void FailNextSignIns(int count = 1);
};

// Where an answer's values came from.
enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };
RW_ENUM_NAMES(ConfigOrigin, Default, Cached, Remote)
const char* ToString(ConfigOrigin origin);  // "Unknown" outside the three

enum class ConfigRequestStatus { None = 0, Failed = 1, Success = 2, Pending = 3 };

struct ConfigResponse {
    ConfigOrigin origin = ConfigOrigin::Default;
    // Success when the server answered (Remote), Failed when the client fell back.
    ConfigRequestStatus status = ConfigRequestStatus::None;
};

// Empty attribute sets, for callers that have none of their own.
struct UserAttributes {};
struct AppAttributes {};

// The application configuration: the values of the last answer applied.
class RuntimeConfig {
public:
    // Each returns the value stored under `key`, or `fallback` when it is missing or of another
    // kind (a float read accepts an integer). Recorded; ThrowOnNext applies.
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    bool GetBool(std::string_view key, bool fallback = false) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;

    // The origin of the last answer applied (Default before any).
    ConfigOrigin origin() const { return origin_; }
    const ConfigValues& values() const { return values_; }

private:
    friend class RemoteConfig;
    ConfigValues values_;
    ConfigOrigin origin_ = ConfigOrigin::Default;
};

class RemoteConfig {
public:
    using FetchCompletedEvent = engine::Event<ConfigResponse>;

    // Raised on the main thread with every answer, of any fetch made in this run.
    static FetchCompletedEvent& FetchCompleted();

    template <class User, class App>
    static void FetchConfigs(const User& /*user*/, const App& /*app*/) {
        Fetch();
    }
    static const RuntimeConfig& AppConfig();

    // Fetches made whose answer has not been delivered yet.
    static int pendingFetches();

private:
    static void Fetch();
};

// The scripted remote-configuration server.
class RemoteConfigServer {
public:
    static void Set(std::string key, bool value);
    static void Set(std::string key, int32_t value);
    static void Set(std::string key, float value);
    static void Set(std::string key, double value);  // stored as a float
    static void Set(std::string key, std::string value);
    static void Set(std::string key, const char* value);
    // True when the key was there.
    static bool Remove(std::string_view key);
    static void Clear();
    static const ConfigValues& Values();
    // Replaces every value with the JSON form of config_values.h. Bad text leaves the values as
    // they were, writes one error line and returns false.
    static bool LoadJson(std::string_view text);

    // The next `count` fetches that would reach the server fall back as if offline.
    static void FailNextFetches(int count = 1);
    // The next fetch answers with this origin, whatever the connection (see the top of the file).
    static void ScriptNextOrigin(ConfigOrigin origin);
};

}  // namespace sdk
