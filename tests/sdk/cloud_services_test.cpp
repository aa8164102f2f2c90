// Initialisation, sign-in and the client's call records.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/task.h"
#include "engine/async/task_waits.h"
#include "sdk/cloud_services.h"
#include "sdk/platform.h"
#include "tests/sdk/sdk_fixture.h"

namespace {

using sdk::Authentication;
using sdk::CloudCall;
using sdk::CloudServices;
using sdk::ServicesInitializationState;
using ::testing::ElementsAre;

// What an awaiting task saw: "ok" or the exception's message.
engine::FireAndForget AwaitAndNote(engine::Task<void> task, std::shared_ptr<std::string> out) {
    // Both parameters are taken by value because the coroutine frame has to hold them across the
    // suspension. Callers pass a temporary task, so a reference would dangle once the calling
    // statement ended.
    try {
        // A faulted task rethrows its exception here, at the await, so the catch below sees the
        // failure as if the call had thrown it directly.
        co_await task;
        *out = "ok";
    } catch (const sdk::CloudServicesException& e) {
        *out = e.what();
    }
}

// The start-up of a remote-configuration user: initialise and sign in when online, then fetch.
engine::FireAndForget StartUp(std::shared_ptr<std::vector<std::string>> trace) {
    // One try block covers the whole sequence, so a failure in initialisation, sign-in or the
    // fetch ends it at that step and leaves one "failed: " entry in the trace.
    try {
        // Offline, both awaits are skipped and nothing suspends, so the fetch happens before
        // StartUp returns to its caller.
        if (CloudServices::InternetReachable()) {
            co_await CloudServices::InitializeAsync();
            if (!Authentication::IsSignedIn()) co_await Authentication::SignInAnonymouslyAsync();
        }
        // The handler is added before the fetch is requested so that it is in place whenever the
        // answer comes. It holds its own shared_ptr, which keeps the trace alive after this
        // coroutine has finished.
        sdk::RemoteConfig::FetchCompleted().Add([trace](sdk::ConfigResponse response) {
            trace->push_back(std::string("answer ") + sdk::ToString(response.origin));
        });
        sdk::RemoteConfig::FetchConfigs(sdk::UserAttributes{}, sdk::AppAttributes{});
        // The answer comes in a later frame, never from within FetchConfigs, so "fetched" lands in
        // the trace ahead of the "answer" entry.
        trace->push_back("fetched");
    } catch (const sdk::CloudServicesException& e) {
        // The prefix lets a test tell a failed start-up from an answer by looking at the text
        // alone.
        trace->push_back(std::string("failed: ") + e.what());
    }
}

using CloudServicesTest = sdktest::SdkTest;

// Two calls made before any answer must join the same start. Both tasks complete in the same
// frame, and the start counter stays at 1.
TEST_F(CloudServicesTest, ConcurrentCallersShareOneInitialisation) {
    auto first_seen = std::make_shared<std::string>();
    auto second_seen = std::make_shared<std::string>();
    engine::Task<void> first = CloudServices::InitializeAsync();
    engine::Task<void> second = CloudServices::InitializeAsync();
    AwaitAndNote(first, first_seen);
    AwaitAndNote(second, second_seen);
    // The state changes inside the call itself, while the tasks and their awaiters have to wait
    // for the next frame.
    EXPECT_EQ(CloudServices::State(), ServicesInitializationState::Initializing);
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_EQ(*first_seen, "");

    Frame();
    EXPECT_EQ(CloudServices::State(), ServicesInitializationState::Initialized);
    EXPECT_TRUE(first.IsSucceeded());
    EXPECT_TRUE(second.IsSucceeded());
    EXPECT_EQ(*first_seen, "ok");
    EXPECT_EQ(*second_seen, "ok");

    // After success a call completes at once and starts nothing.
    EXPECT_TRUE(CloudServices::InitializeAsync().IsSucceeded());
    // The counter tracks real starts and not calls: three calls were made, one while
    // uninitialised, one while initialising and one after success, and just the first of them
    // started anything.
    EXPECT_EQ(CloudServices::InitializationsStarted(), 1);
    EXPECT_THAT(CloudServices::Calls(),
                ElementsAre("InitializeAsync", "InitializeAsync", "InitializeAsync"));
}

// One scripted failure is shared by both awaiters, since they joined the same start. It is used up
// by that start, so the retry succeeds.
TEST_F(CloudServicesTest, FailedInitialisationReachesEveryAwaiterAndCanBeRetried) {
    CloudServices::FailNextInitializations();
    auto first_seen = std::make_shared<std::string>();
    auto second_seen = std::make_shared<std::string>();
    AwaitAndNote(CloudServices::InitializeAsync(), first_seen);
    AwaitAndNote(CloudServices::InitializeAsync(), second_seen);
    Frame();
    EXPECT_EQ(CloudServices::State(), ServicesInitializationState::Failed);
    EXPECT_THAT(*first_seen, ::testing::HasSubstr("could not be initialised"));
    // Comparing the two messages with each other shows that the second awaiter got the same
    // failure and not one of its own.
    EXPECT_EQ(*second_seen, *first_seen);
    EXPECT_EQ(CloudServices::InitializationsStarted(), 1);

    // Failed is not a final state: a new call goes back to Initializing and raises the start
    // counter from 1 to 2.
    engine::Task<void> retry = CloudServices::InitializeAsync();
    EXPECT_EQ(CloudServices::State(), ServicesInitializationState::Initializing);
    Frame();
    EXPECT_TRUE(retry.IsSucceeded());
    EXPECT_EQ(CloudServices::InitializationsStarted(), 2);
}

// With a latency of 3, the task is still pending after two frames and completes in the third.
TEST_F(CloudServicesTest, AnswersWaitTheConfiguredNumberOfFrames) {
    CloudServices::SetAnswerLatencyFrames(3);
    engine::Task<void> init = CloudServices::InitializeAsync();
    Frames(2);
    EXPECT_FALSE(init.IsCompleted());
    Frame();
    EXPECT_TRUE(init.IsSucceeded());

    // Zero is raised to 1, so the sign-in below is still pending when its call returns and
    // completes one frame later.
    CloudServices::SetAnswerLatencyFrames(0);  // never inside the call
    EXPECT_EQ(CloudServices::answerLatencyFrames(), 1);
    engine::Task<void> sign_in = Authentication::SignInAnonymouslyAsync();
    EXPECT_FALSE(sign_in.IsCompleted());
    Frame();
    EXPECT_TRUE(sign_in.IsSucceeded());
}

TEST_F(CloudServicesTest, SignInNeedsInitialisedServices) {
    // Signing in too early does not throw from the call. The refusal arrives a frame later as a
    // faulted task, just as an ordinary answer would.
    engine::Task<void> early = Authentication::SignInAnonymouslyAsync();
    EXPECT_FALSE(early.IsCompleted());
    Frame();
    ASSERT_TRUE(early.IsFaulted());
    // Result() rethrows the stored exception, so the type of the failure can be checked without
    // awaiting the task.
    EXPECT_THROW(early.Result(), sdk::CloudServicesException);
    EXPECT_FALSE(Authentication::IsSignedIn());

    // A scripted failure waits for a sign-in that reaches the server.
    Authentication::FailNextSignIns();
    (void)CloudServices::InitializeAsync();
    Frame();
    // The services are initialised by now, so this sign-in is the one that uses up the failure
    // scripted above. The early one came before the script and failed for its own reason.
    engine::Task<void> refused = Authentication::SignInAnonymouslyAsync();
    Frame();
    EXPECT_TRUE(refused.IsFaulted());
    EXPECT_FALSE(Authentication::IsSignedIn());
    (void)refused.Exception();

    // The single scripted failure is spent, so the same call now succeeds without any reset in
    // between.
    engine::Task<void> accepted = Authentication::SignInAnonymouslyAsync();
    Frame();
    EXPECT_TRUE(accepted.IsSucceeded());
    EXPECT_TRUE(Authentication::IsSignedIn());
}

// ThrowOnNext makes the call itself throw, unlike FailNextInitializations and FailNextSignIns,
// whose failures arrive later through the task.
TEST_F(CloudServicesTest, ScriptedThrowsComeFromInsideTheCall) {
    CloudServices::ThrowOnNext(CloudCall::InitializeAsync);
    EXPECT_THROW((void)CloudServices::InitializeAsync(), sdk::CloudServicesException);
    // The throw comes before any state changes: nothing was started, so the state and the counter
    // keep their initial values.
    EXPECT_EQ(CloudServices::State(), ServicesInitializationState::Uninitialized);
    EXPECT_EQ(CloudServices::InitializationsStarted(), 0);

    // The second argument is the number of calls that throw. With 2, the first two fetches throw
    // and the third goes through.
    CloudServices::ThrowOnNext(CloudCall::FetchConfigs, 2);
    EXPECT_THROW(sdk::RemoteConfig::FetchConfigs(sdk::UserAttributes{}, sdk::AppAttributes{}),
                 sdk::CloudServicesException);
    EXPECT_THROW(sdk::RemoteConfig::FetchConfigs(sdk::UserAttributes{}, sdk::AppAttributes{}),
                 sdk::CloudServicesException);
    // A fetch that threw must not stay queued, or an answer would later arrive for a request its
    // caller saw fail. The count therefore goes from 0 to 1 with the third call.
    EXPECT_EQ(sdk::RemoteConfig::pendingFetches(), 0);
    sdk::RemoteConfig::FetchConfigs(sdk::UserAttributes{}, sdk::AppAttributes{});
    EXPECT_EQ(sdk::RemoteConfig::pendingFetches(), 1);

    // Reads can be scripted as well. One throw is armed by default, so the second read returns
    // normally.
    CloudServices::ThrowOnNext(CloudCall::GetBool);
    EXPECT_THROW(sdk::RemoteConfig::AppConfig().GetBool("AdsShow", false),
                 sdk::CloudServicesException);
    EXPECT_FALSE(sdk::RemoteConfig::AppConfig().GetBool("AdsShow", false));
}

TEST_F(CloudServicesTest, OnlineStartUpRecordsTheCallsInOrderAndAnswersRemote) {
    auto trace = std::make_shared<std::vector<std::string>>();
    StartUp(trace);
    // Initialisation and sign-in take a frame each before the fetch is even requested. Four frames
    // cover both and the answer.
    Frames(4);
    EXPECT_THAT(*trace, ElementsAre("fetched", "answer Remote"));
    // Plain queries such as InternetReachable and IsSignedIn are recorded too, so the list pins
    // the order of the checks as well as of the requests.
    EXPECT_THAT(CloudServices::Calls(),
                ElementsAre("InternetReachable", "InitializeAsync", "IsSignedIn",
                            "SignInAnonymouslyAsync", "FetchConfigs"));
}

TEST_F(CloudServicesTest, OfflineStartUpSkipsTheServicesAndStillAnswers) {
    sdk::Platform::SetInternetReachable(false);
    auto trace = std::make_shared<std::vector<std::string>>();
    StartUp(trace);
    // Checked before any frame has run, which shows that the offline path finishes without
    // suspending.
    EXPECT_THAT(*trace, ElementsAre("fetched"));  // the answer is never inside the call
    Frame();
    EXPECT_THAT(*trace, ElementsAre("fetched", "answer Default"));
    // Neither initialisation nor sign-in may appear here, but the fetch still does, and it is
    // answered from the defaults.
    EXPECT_THAT(CloudServices::Calls(), ElementsAre("InternetReachable", "FetchConfigs"));
    EXPECT_EQ(CloudServices::State(), ServicesInitializationState::Uninitialized);
}

TEST_F(CloudServicesTest, FailedSignInEndsTheStartUpBeforeTheFetch) {
    Authentication::FailNextSignIns();
    auto trace = std::make_shared<std::vector<std::string>>();
    StartUp(trace);
    Frames(4);
    // This stops the test if the trace is empty, since front() on an empty vector is undefined
    // behaviour.
    ASSERT_EQ(trace->size(), 1u);
    EXPECT_THAT(trace->front(), ::testing::HasSubstr("failed: Authentication"));
    // With the sign-in as the last recorded call, FetchConfigs was never reached.
    EXPECT_EQ(CloudServices::Calls().back(), "SignInAnonymouslyAsync");
}

TEST_F(CloudServicesTest, EachRunStartsUninitialisedAndPendingAnswersDieWithTheirRun) {
    (void)CloudServices::InitializeAsync();
    Frame();
    (void)Authentication::SignInAnonymouslyAsync();
    // This fetch and the sign-in above it are left unanswered on purpose, so that the run ends
    // with both still pending.
    sdk::RemoteConfig::FetchConfigs(sdk::UserAttributes{}, sdk::AppAttributes{});
    int answers = 0;
    sdk::RemoteConfig::FetchCompleted().Add([&answers](sdk::ConfigResponse) { ++answers; });
    NewRun();  // the old run ends with a sign-in and a fetch still pending
    EXPECT_EQ(CloudServices::State(), ServicesInitializationState::Uninitialized);
    EXPECT_FALSE(Authentication::IsSignedIn());
    // Handlers belong to a run as well. One that survived would still hold a reference to this
    // test's local counter.
    EXPECT_FALSE(sdk::RemoteConfig::FetchCompleted().HasHandlers());
    // An answer left over from the old run would have time to arrive in these frames, so a count
    // of 0 means that it was dropped.
    Frames(2);
    EXPECT_EQ(answers, 0);
}

}  // namespace
