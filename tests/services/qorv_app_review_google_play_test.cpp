// The store review: asked until one request-and-launch ends without an error, then never again.
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/save/persistent_data.h"
#include "game/store_review_hook.h"
#include "sdk/app_review.h"
#include "services/qorv_app_review_google_play.h"
#include "services/remote_config_and_review_registration.h"
#include "tests/services/services_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::Core::Singleton;
using sdk::ReviewErrorCode;
using sdk::ReviewManager;
using ::testing::ElementsAre;

// Runs the review service against the scripted review manager. Frames move the flow along, the
// manager's static call list shows which steps were reached, and the "StoreReview" save flag shows
// whether a run ended well. Tests get the service by reading the singleton and do not place one by
// hand.
class StoreReviewTest : public servicestest::ServicesTest {
protected:
    static QorvAppReviewGooglePlay* Service() {
        return Singleton<QorvAppReviewGooglePlay>::Instance();
    }
    // A flag that was never saved reads as false, so a fresh run counts as not yet done.
    static bool Done() { return engine::PersistentData::SaveStore().GetBool("StoreReview", false); }
    static int CallCount(const std::string& name) {
        const auto& calls = ReviewManager::Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), name));
    }
    std::vector<std::string> ReviewErrors() const {
        std::vector<std::string> lines;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; other error lines are left out and have to be checked through ErrorCount.
        for (const std::string& text : log_->Texts(engine::LogLevel::Error))
            if (text.rfind("QorvReview: ", 0) == 0) lines.push_back(text);
        return lines;
    }
    // Asks once and lets the flow finish.
    void ReviewAndWait() {
        Service()->Review();
        // Five frames are enough for both the request and the launch at the default latency. Tests
        // that raise the latency step their own frames instead.
        Frames(5);
    }
};

TEST_F(StoreReviewTest, ServiceLivesOnItsOwnPersistentObject) {
    QorvAppReviewGooglePlay* service = Service();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->gameObject().name(), "[SINGLETON]QorvAppReviewGooglePlay");
    EXPECT_TRUE(service->gameObject().isPersistent());
    EXPECT_EQ(service->reviewManager(), nullptr) << "no request yet";
    EXPECT_TRUE(ReviewManager::Calls().empty());
}

TEST_F(StoreReviewTest, AlreadyDoneAsksNothingAndWritesNothing) {
    engine::PersistentData::SaveStore().SetBool("StoreReview", true);
    // Drops whatever was logged so far, so the empty log at the end speaks for the review call
    // alone.
    log_->Clear();
    ReviewAndWait();
    EXPECT_TRUE(ReviewManager::Calls().empty());
    // A null manager shows that the saved flag is checked before the manager is created.
    EXPECT_EQ(Service()->reviewManager(), nullptr);
    EXPECT_TRUE(log_->Lines().empty());
}

// One run of the flow: the result scripted for each of its two steps, and what must be seen
// afterwards. The launched and done fields differ when the prompt was tried but failed.
struct OutcomeCase {
    const char* name;
    ReviewErrorCode request;
    ReviewErrorCode launch;
    std::vector<std::string> errors;
    bool launched;
    bool done;
};

class StoreReviewOutcomeTest : public StoreReviewTest,
                               public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(StoreReviewOutcomeTest, OneRunLogsItsFailureAndSavesOnlyACompleteSuccess) {
    const OutcomeCase& c = GetParam();
    // Both results have to be scripted before Review, because the request is already made inside
    // that call.
    ReviewManager::ScriptNextRequest(c.request);
    ReviewManager::ScriptNextLaunch(c.launch);
    log_->Clear();

    Service()->Review();
    // Creating the manager and requesting the flow account for the two calls.
    EXPECT_TRUE(ReviewManager::Calls().size() >= 2u) << "the request is made inside the call";
    // The flag must not be saved on the strength of the request alone, as the launch may still
    // fail.
    EXPECT_FALSE(Done());
    Frames(5);

    EXPECT_EQ(ReviewErrors(), c.errors);
    // Together with the comparison above, this rules out errors that lack the "QorvReview: "
    // prefix.
    EXPECT_EQ(log_->ErrorCount(), c.errors.size()) << "no other error line";
    EXPECT_EQ(CallCount("LaunchReviewFlow"), c.launched ? 1 : 0);
    EXPECT_EQ(Done(), c.done);
    // The review info is dropped after a failure as well as after a success.
    EXPECT_FALSE(Service()->hasPlayReviewInfo());
}

// In LaunchFails the request passes, one launch is counted, one error is logged and the flag stays
// unset, so a later ask tries again. In the two request rows the launch is never reached, although
// its scripted result is NoError.
INSTANTIATE_TEST_SUITE_P(Outcomes, StoreReviewOutcomeTest,
                         ::testing::Values(OutcomeCase{"RequestFails",
                                                       ReviewErrorCode::RequestFailed,
                                                       ReviewErrorCode::NoError,
                                                       {"QorvReview: RequestFailed"},
                                                       false,
                                                       false},
                                           OutcomeCase{"RequestOffline",
                                                       ReviewErrorCode::NetworkError,
                                                       ReviewErrorCode::NoError,
                                                       {"QorvReview: NetworkError"},
                                                       false,
                                                       false},
                                           OutcomeCase{"LaunchFails",
                                                       ReviewErrorCode::NoError,
                                                       ReviewErrorCode::LaunchFailed,
                                                       {"QorvReview: LaunchFailed"},
                                                       true,
                                                       false},
                                           OutcomeCase{"BothSucceed",
                                                       ReviewErrorCode::NoError,
                                                       ReviewErrorCode::NoError,
                                                       {},
                                                       true,
                                                       true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreReviewTest, ReviewInfoIsHeldOnlyWhileTheLaunchRuns) {
    // With three frames per step, the first three finish the request and start the launch, and the
    // next four are enough to finish the launch. The two states can thus be checked apart.
    ReviewManager::SetLatencyFrames(3);
    Service()->Review();
    Frames(3);  // the request has completed, the launch is pending
    ASSERT_EQ(CallCount("LaunchReviewFlow"), 1);
    EXPECT_TRUE(Service()->hasPlayReviewInfo());
    Frames(4);
    EXPECT_FALSE(Service()->hasPlayReviewInfo());
    EXPECT_TRUE(Done());
}

TEST_F(StoreReviewTest, FailuresKeepAskingWithOneManagerUntilASuccess) {
    ReviewManager::ScriptNextRequest(ReviewErrorCode::StoreUnavailable);
    // This result waits through the first run, which fails at the request and never launches, and
    // is used up by the second run. The third run has nothing scripted and succeeds.
    ReviewManager::ScriptNextLaunch(ReviewErrorCode::InternalError);
    ReviewAndWait();
    const sdk::ReviewManager* manager = Service()->reviewManager();
    ASSERT_NE(manager, nullptr);
    ReviewAndWait();  // request fine, launch fails
    EXPECT_FALSE(Done());
    ReviewAndWait();  // both fine
    EXPECT_TRUE(Done());
    EXPECT_EQ(Service()->reviewManager(), manager);
    // Three runs give three requests but one manager, which is kept between attempts.
    EXPECT_EQ(CallCount("CreateManager"), 1);
    EXPECT_EQ(CallCount("RequestReviewFlow"), 3);
    // The failed launch does not count as a shown prompt.
    EXPECT_EQ(ReviewManager::PromptsShown(), 1);
    EXPECT_THAT(ReviewErrors(),
                ElementsAre("QorvReview: StoreUnavailable", "QorvReview: InternalError"));

    ReviewAndWait();
    EXPECT_EQ(CallCount("RequestReviewFlow"), 3) << "never asked again";
}

TEST_F(StoreReviewTest, ThrowingFlowCallIsLoggedAndAskedAgainLater) {
    // Here the launch call itself throws instead of reporting an error code. The exception must be
    // logged once, release the review info and leave the flag unset, so that the second ask can
    // succeed.
    ReviewManager::ScriptNextLaunchThrows();
    ReviewAndWait();
    EXPECT_FALSE(Done());
    EXPECT_FALSE(Service()->hasPlayReviewInfo());
    EXPECT_EQ(log_->Texts(engine::LogLevel::Exception).size(), 1u);
    ReviewAndWait();
    EXPECT_TRUE(Done());
}

TEST_F(StoreReviewTest, ReviewRunsOnAcrossASceneChange) {
    ReviewManager::SetLatencyFrames(3);
    // The flow is still waiting on its request when the scene load begins. A Single load replaces
    // the scene, and the service carries on because its object is persistent.
    Service()->Review();
    world().LoadSceneAsync("Next", engine::LoadSceneMode::Single);
    Frames(8);
    EXPECT_TRUE(Done());
    EXPECT_EQ(ReviewManager::PromptsShown(), 1);
}

TEST_F(StoreReviewTest, DoneFlagHoldsInTheNextRun) {
    ReviewAndWait();
    ASSERT_TRUE(Done());
    NewRun();
    // The call list is static and would still hold the first run's calls, so it is emptied to show
    // that the second run makes none.
    ReviewManager::Reset();
    ReviewAndWait();
    EXPECT_TRUE(ReviewManager::Calls().empty());
}

}  // namespace

namespace {

// The game's level start reaches the service only through the hook the registration fills.
TEST_F(StoreReviewTest, TheGamesHookAsksTheServiceAndNeverTouchesAGoneOne) {
    using Qorv_Rillwright::Scripts::StoreReviewHook;
    RegisterRemoteConfigAndReviewTypes();
    ASSERT_TRUE(StoreReviewHook::IsSet());
    // A true result says that a hook was set, not that a review was shown; the gone service below
    // gives true as well.
    EXPECT_TRUE(StoreReviewHook::Ask());
    Frames(5);
    EXPECT_EQ(CallCount("RequestReviewFlow"), 1);
    EXPECT_TRUE(Done());

    // With the flag cleared, only the missing service can be what stops a second request.
    engine::PersistentData::SaveStore().SetBool("StoreReview", false);
    world().DestroyImmediate(&Service()->gameObject());
    log_->Clear();
    EXPECT_TRUE(StoreReviewHook::Ask());
    Frames(5);
    // The count stays at the first request, so the hook neither used the destroyed service nor
    // made a new one that asked.
    EXPECT_EQ(CallCount("RequestReviewFlow"), 1);
    EXPECT_EQ(log_->ErrorCount(), 1u);
    // The hook is static and would carry over into later tests.
    StoreReviewHook::Set(nullptr);
}

}  // namespace
