/*
 * Answers the cloud client's calls from process-wide scripted data and keeps what the client has
 * reached so far in state tied to the current World. A recorded call first notes its name, then
 * throws if that is scripted, and only then does its work. The asynchronous calls settle most of
 * their outcome at once and carry it in a delivery posted through the SDK module, which later
 * updates the run state and completes a task or raises the fetch event. Initialisation must have
 * been delivered before a sign-in is made, and both before a fetch, or the sign-in faults and an
 * unscripted fetch falls back.
 */
#include "sdk/cloud_services.h"

#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "engine/async/task_scheduler.h"
#include "engine/base/log.h"
#include "engine/base/world.h"
#include "engine/save/persistent_data.h"
#include "sdk/platform.h"
#include "sdk/remote_config_cache.h"
#include "sdk/sdk_module.h"

namespace sdk {
namespace {

// The outside world: the server and what tests or content scripted. Process-wide.
struct Outside {
    std::vector<std::string> calls;
    int initializations_started = 0;
    int latency_frames = 1;
    int initialization_failures = 0;
    int sign_in_failures = 0;
    int fetch_failures = 0;
    // Holds one origin at most: scripting again before the next fetch replaces it.
    std::optional<ConfigOrigin> next_origin;
    std::map<CloudCall, int> throwing;
    ConfigValues server;
};

// Built on first use and never moved, so references into it stay valid for the life of the
// process, even across Reset().
Outside& Scripted() {
    static Outside outside;
    return outside;
}

// Takes a key but no value, which keeps configuration values out of the call list. With the key
// "Speed", GetFloat is listed as "GetFloat(Speed)"; with no key the bare name is listed.
void Record(CloudCall call, std::string_view key = {}) {
    std::string name = ToString(call);
    if (!key.empty()) name += "(" + std::string(key) + ")";
    Scripted().calls.push_back(std::move(name));
}

// Uses up one scripted count; true when there was one.
bool Consume(int& count) {
    // Zero and negative counts both mean that nothing is scripted, and they are left as they are.
    if (count <= 0) return false;
    --count;
    return true;
}

// Callers record first, so a call that throws here still appears in the list. With a count of 2
// for GetBool, two calls throw and take the count to 0; the third finds the entry but passes.
void ThrowIfScripted(CloudCall call) {
    auto it = Scripted().throwing.find(call);
    if (it != Scripted().throwing.end() && Consume(it->second))
        throw CloudServicesException(std::string(ToString(call)) + ": scripted failure");
}

// The client's state for one run (one World).
struct CloudRunState {
    ServicesInitializationState state = ServicesInitializationState::Uninitialized;
    engine::Task<void> initialization;  // while Initializing
    bool signed_in = false;
    RuntimeConfig app_config;
    RemoteConfig::FetchCompletedEvent fetch_completed;
    std::unique_ptr<RemoteConfigCache> cache;  // opened on first use
    int pending_fetches = 0;

    // Opened lazily, so the persistent folder is not asked for until a fetch answer is delivered.
    // One cache object then serves the rest of the run.
    RemoteConfigCache& Cache() {
        if (!cache) cache = std::make_unique<RemoteConfigCache>(engine::PersistentData::Folder());
        return *cache;
    }
};

// Installs the module when needed; throws std::logic_error with no World or off the main thread.
CloudRunState& Run() {
    // Called for its effect alone: the module must be in place before the run state is used,
    // because the deliveries go through it.
    SdkModule::Current();
    return engine::World::Current().Statics<CloudRunState>();
}

// The latency is read when the answer is posted, so a later change of latency does not move
// answers already on their way.
void Post(std::function<void()> delivery) {
    SdkModule::Current().Post(Scripted().latency_frames, std::move(delivery));
}

}  // namespace

// --- CloudServices ---------------------------------------------------------------------------

bool CloudServices::InternetReachable() {
    Record(CloudCall::InternetReachable);
    ThrowIfScripted(CloudCall::InternetReachable);
    return Platform::internetReachable();
}

engine::Task<void> CloudServices::InitializeAsync() {
    Record(CloudCall::InitializeAsync);
    ThrowIfScripted(CloudCall::InitializeAsync);
    CloudRunState& run = Run();
    // Only Uninitialized and Failed go on to start a new initialisation. The other two states
    // return before the counter is raised or a scripted failure is used up.
    switch (run.state) {
        case ServicesInitializationState::Initialized: return engine::Tasks::Completed();
        case ServicesInitializationState::Initializing: return run.initialization;
        case ServicesInitializationState::Uninitialized:
        case ServicesInitializationState::Failed: break;
    }
    ++Scripted().initializations_started;
    // Set before anything is posted, so a second call made ahead of the delivery takes the
    // Initializing branch and gets the same task.
    run.state = ServicesInitializationState::Initializing;
    engine::TaskCompletionSource<void> source;
    run.initialization = source.task();
    // Decided at the call. A failure scripted while this initialisation is in flight waits for the
    // next one.
    const bool fails = Consume(Scripted().initialization_failures);
    // The run state outlives the module's deliveries (statics go after the modules).
    Post([run = &run, source, fails]() mutable {
        // The stored task is dropped and the state made final before the source completes, so
        // whoever the task wakes already reads Initialized or Failed and can call
        // InitializeAsync() again with the right result.
        run->initialization = {};
        if (fails) {
            run->state = ServicesInitializationState::Failed;
            source.SetException(std::make_exception_ptr(
                CloudServicesException("CloudServices: the services could not be initialised")));
        } else {
            run->state = ServicesInitializationState::Initialized;
            source.SetResult();
        }
    });
    return run.initialization;
}

ServicesInitializationState CloudServices::State() {
    return Run().state;
}

const std::vector<std::string>& CloudServices::Calls() {
    return Scripted().calls;
}
void CloudServices::ClearCalls() {
    Scripted().calls.clear();
}
int CloudServices::InitializationsStarted() {
    return Scripted().initializations_started;
}
void CloudServices::SetAnswerLatencyFrames(int frames) {
    Scripted().latency_frames = frames < 1 ? 1 : frames;
}
int CloudServices::answerLatencyFrames() {
    return Scripted().latency_frames;
}
void CloudServices::FailNextInitializations(int count) {
    Scripted().initialization_failures = count;
}
void CloudServices::ThrowOnNext(CloudCall call, int count) {
    // Sets the count and does not add to it: scripting 3 and then 1 for the same call leaves one
    // throw.
    Scripted().throwing[call] = count;
}
void CloudServices::Reset() {
    // Assigns in place, so references from Calls() and Values() remain valid but now show empty
    // containers. Initialisation and sign-in answers in flight keep the outcome they captured.
    Scripted() = Outside{};
}

// --- Authentication --------------------------------------------------------------------------

bool Authentication::IsSignedIn() {
    Record(CloudCall::IsSignedIn);
    ThrowIfScripted(CloudCall::IsSignedIn);
    return Run().signed_in;
}

engine::Task<void> Authentication::SignInAnonymouslyAsync() {
    Record(CloudCall::SignInAnonymouslyAsync);
    ThrowIfScripted(CloudCall::SignInAnonymouslyAsync);
    CloudRunState& run = Run();
    // Taken at the call, not at delivery: a sign-in made while the services are still Initializing
    // faults even if they become ready before its answer arrives.
    const bool initialized = run.state == ServicesInitializationState::Initialized;
    // A scripted failure is kept for a sign-in that reaches the server.
    const bool fails = initialized && Consume(Scripted().sign_in_failures);
    engine::TaskCompletionSource<void> source;
    Post([run = &run, source, initialized, fails]() mutable {
        if (!initialized) {
            source.SetException(std::make_exception_ptr(CloudServicesException(
                "Authentication: the services must be initialised before signing in")));
        } else if (fails) {
            source.SetException(std::make_exception_ptr(
                CloudServicesException("Authentication: the anonymous sign-in failed")));
        } else {
            // Set before the task completes, so code waiting on the task finds IsSignedIn() true.
            // No path in this class clears it; a new World starts with false.
            run->signed_in = true;
            source.SetResult();
        }
    });
    // The posted delivery holds its own copy of the source, which is what completes this task
    // after the local one is gone.
    return source.task();
}

void Authentication::FailNextSignIns(int count) {
    Scripted().sign_in_failures = count;
}

// --- RemoteConfig ----------------------------------------------------------------------------

float RuntimeConfig::GetFloat(std::string_view key, float fallback) const {
    // Reads only the values last applied. A fetch still in flight has no effect on the result.
    Record(CloudCall::GetFloat, key);
    ThrowIfScripted(CloudCall::GetFloat);
    return ConfigFloat(values_, key, fallback);
}

bool RuntimeConfig::GetBool(std::string_view key, bool fallback) const {
    Record(CloudCall::GetBool, key);
    ThrowIfScripted(CloudCall::GetBool);
    return ConfigBool(values_, key, fallback);
}

std::string RuntimeConfig::GetString(std::string_view key, std::string_view fallback) const {
    Record(CloudCall::GetString, key);
    ThrowIfScripted(CloudCall::GetString);
    return ConfigString(values_, key, fallback);
}

int32_t RuntimeConfig::GetInt(std::string_view key, int32_t fallback) const {
    Record(CloudCall::GetInt, key);
    ThrowIfScripted(CloudCall::GetInt);
    return ConfigInt(values_, key, fallback);
}

// The event belongs to the current World's run, so listeners must be added again for a new run and
// the reference must not be kept beyond it.
RemoteConfig::FetchCompletedEvent& RemoteConfig::FetchCompleted() {
    return Run().fetch_completed;
}
const RuntimeConfig& RemoteConfig::AppConfig() {
    return Run().app_config;
}
int RemoteConfig::pendingFetches() {
    return Run().pending_fetches;
}

void RemoteConfig::Fetch() {
    Record(CloudCall::FetchConfigs);
    ThrowIfScripted(CloudCall::FetchConfigs);
    CloudRunState& run = Run();
    Outside& outside = Scripted();
    // Reading the scripted origin also clears it, so it governs this fetch alone.
    std::optional<ConfigOrigin> origin = std::exchange(outside.next_origin, std::nullopt);
    if (!origin) {
        // Looked up only without a scripted origin, and both run conditions are those at the
        // moment of the call.
        const bool reaches_server = Platform::internetReachable() &&
                                    run.state == ServicesInitializationState::Initialized &&
                                    run.signed_in;
        // The order of the test matters: a scripted failure is used up only by a fetch that would
        // reach the server. With one failure scripted, an offline fetch leaves it in place and the
        // next online fetch falls back.
        if (reaches_server && !Consume(outside.fetch_failures)) origin = ConfigOrigin::Remote;
    }
    // No origin yet: the fallback, decided by the cache at delivery.
    ConfigValues answer;
    // Copies the server's values now, so a Set() made before delivery does not show in this
    // answer. A scripted Remote origin gets them too, even when offline.
    if (origin == ConfigOrigin::Remote) answer = outside.server;
    ++run.pending_fetches;
    Post([run = &run, origin, answer = std::move(answer)] {
        // Lowered before the event is raised, so a listener reading pendingFetches() no longer
        // counts the answer it is handling.
        --run->pending_fetches;
        ConfigResponse response;
        // The argument of value_or is evaluated even when an origin is already set, so every
        // delivery opens the cache.
        response.origin =
            origin.value_or(run->Cache().exists() ? ConfigOrigin::Cached : ConfigOrigin::Default);
        // Follows from the origin alone: a scripted Cached answer reports Failed just as a real
        // fallback does.
        response.status = response.origin == ConfigOrigin::Remote ? ConfigRequestStatus::Success
                                                                  : ConfigRequestStatus::Failed;
        RuntimeConfig& config = run->app_config;
        switch (response.origin) {
            case ConfigOrigin::Remote:
                run->Cache().Store(answer);
                config.values_ = answer;
                break;
            case ConfigOrigin::Cached: config.values_ = run->Cache().values(); break;
            case ConfigOrigin::Default: config.values_.clear(); break;
        }
        config.origin_ = response.origin;
        // Raised last, so a listener that reads AppConfig() sees the values and origin of this
        // answer.
        run->fetch_completed.Raise(response);
    });
}

// --- RemoteConfigServer ----------------------------------------------------------------------

void RemoteConfigServer::Set(std::string key, bool value) {
    // Replaces whatever the key held, including its kind: setting true over 5 leaves a bool, and
    // an integer read then returns its fallback.
    Scripted().server[std::move(key)] = value;
}
void RemoteConfigServer::Set(std::string key, int32_t value) {
    Scripted().server[std::move(key)] = value;
}
void RemoteConfigServer::Set(std::string key, float value) {
    Scripted().server[std::move(key)] = value;
}
// Gives a literal such as 2.5 an exact match; without this overload the call would be ambiguous
// between bool, int32_t and float.
void RemoteConfigServer::Set(std::string key, double value) {
    Scripted().server[std::move(key)] = static_cast<float>(value);
}
void RemoteConfigServer::Set(std::string key, std::string value) {
    Scripted().server[std::move(key)] = std::move(value);
}
// Needed because a text literal would otherwise convert to bool ahead of std::string and be stored
// as true. A null pointer is stored as empty text.
void RemoteConfigServer::Set(std::string key, const char* value) {
    Scripted().server[std::move(key)] = std::string(value ? value : "");
}

bool RemoteConfigServer::Remove(std::string_view key) {
    auto it = Scripted().server.find(key);
    if (it == Scripted().server.end()) return false;
    Scripted().server.erase(it);
    return true;
}

void RemoteConfigServer::Clear() {
    Scripted().server.clear();
}
const ConfigValues& RemoteConfigServer::Values() {
    return Scripted().server;
}

bool RemoteConfigServer::LoadJson(std::string_view text) {
    std::string error;
    // Parsed into a separate map and moved in only on success, so bad text cannot leave a
    // half-replaced server.
    auto values = ParseConfigJson(text, &error);
    if (!values) {
        engine::Log::Error("RemoteConfigServer: cannot load the server values: " + error);
        return false;
    }
    Scripted().server = std::move(*values);
    return true;
}

void RemoteConfigServer::FailNextFetches(int count) {
    Scripted().fetch_failures = count;
}
void RemoteConfigServer::ScriptNextOrigin(ConfigOrigin origin) {
    Scripted().next_origin = origin;
}

// --- names -----------------------------------------------------------------------------------

const char* ToString(CloudCall call) {
    // A number outside the enum gives "?" rather than a null pointer, so the result can go
    // straight into a string.
    return engine::EnumNameOr(call, "?");
}

const char* ToString(ServicesInitializationState state) {
    return engine::EnumNameOr(state, "?");
}

const char* ToString(ConfigOrigin origin) {
    return engine::EnumNameOr(origin, "Unknown");
}

}  // namespace sdk
