// The in-app review flow: requests, launches, scripted outcomes and waiting from a routine.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/async/routine.h"
#include "engine/base/component.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "sdk/app_review.h"
#include "tests/sdk/sdk_fixture.h"

namespace {

using sdk::ReviewErrorCode;
using sdk::ReviewManager;
using ::testing::ElementsAre;

// Has no behaviour of its own. StartRoutine needs a component to run a routine on, and this one
// serves as that owner.
class ReviewHost : public engine::Component {
    RW_COMPONENT("Tests.Sdk.ReviewHost")
};

// Requests and launches once; notes each step with the frame it ran in.
engine::Routine RequestAndLaunch(std::shared_ptr<ReviewManager> manager,
                                 std::shared_ptr<std::vector<std::string>> trace) {
    // The routine is suspended across frames, so both arguments are shared pointers taken by
    // value: its own copies keep the manager and the trace alive after the caller's temporaries
    // are gone.
    sdk::ReviewFlowRequest request = manager->RequestReviewFlow();
    // Resumes once the request is done, whether it succeeded or failed, so the error has to be
    // read before the result.
    co_await sdk::WaitUntilDone(request);
    trace->push_back(std::to_string(engine::Time::frameCount()) + " request " +
                     sdk::ToString(request->Error()));
    // GetResult() throws on a failed request, so the routine ends here. A failed request therefore
    // leaves one line in the trace and no launch.
    if (request->Error() != ReviewErrorCode::NoError) co_return;
    sdk::ReviewFlowLaunch launch = manager->LaunchReviewFlow(request->GetResult());
    co_await sdk::WaitUntilDone(launch);
    trace->push_back(std::to_string(engine::Time::frameCount()) + " launch " +
                     sdk::ToString(launch->Error()));
}

using AppReviewTest = sdktest::SdkTest;

TEST_F(AppReviewTest, RequestAndLaunchCompleteAFrameLaterEach) {
    ReviewManager manager;
    sdk::ReviewFlowRequest request = manager.RequestReviewFlow();
    EXPECT_FALSE(request->isDone());
    // Asking too early is an error of the caller and throws; it does not return an empty result.
    EXPECT_THROW(request->GetResult(), std::logic_error);
    // With the default latency a single frame is enough to complete an operation.
    Frame();
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->Error(), ReviewErrorCode::NoError);

    sdk::ReviewFlowLaunch launch = manager.LaunchReviewFlow(request->GetResult());
    EXPECT_FALSE(launch->isDone());
    // A prompt is counted when the launch completes, not when it is asked for.
    EXPECT_EQ(ReviewManager::PromptsShown(), 0);
    Frame();
    ASSERT_TRUE(launch->isDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(ReviewManager::PromptsShown(), 1);
    // Creating the manager is recorded as a call too, so it comes first in the list.
    EXPECT_THAT(ReviewManager::Calls(),
                ElementsAre("CreateManager", "RequestReviewFlow", "LaunchReviewFlow"));
}

// One row sets up to two scripted outcomes and gives the full trace, frame numbers included, that
// the routine must leave behind.
struct FlowCase {
    const char* name;
    // An empty optional leaves the call unscripted, and such a call succeeds.
    std::optional<ReviewErrorCode> request_error;  // none: not scripted
    std::optional<ReviewErrorCode> launch_error;
    std::vector<std::string> trace;
    int prompts;
};

class ReviewFlowTable : public AppReviewTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(ReviewFlowTable, RoutineSeesEachOutcomeInTheFrameItCompletes) {
    const FlowCase& c = GetParam();
    // The outcomes are scripted on the class, before any manager exists, and wait for the next
    // call of their kind. They must be in place before the routine starts, since it makes its
    // request straight away.
    if (c.request_error) ReviewManager::ScriptNextRequest(*c.request_error);
    if (c.launch_error) ReviewManager::ScriptNextLaunch(*c.launch_error);
    auto* host = engine::Object::Create("Host")->AddComponent<ReviewHost>();
    Frame();  // frame 1
    auto trace = std::make_shared<std::vector<std::string>>();
    // The routine starts in frame 1, so its request is done in frame 2. It launches in that same
    // frame, and the launch is done in frame 3: hence the "2 request" and "3 launch" lines in the
    // table.
    engine::StartRoutine(*host, RequestAndLaunch(std::make_shared<ReviewManager>(), trace));
    // Two frames would be enough for the whole flow; the others would show a step that ran late or
    // twice.
    Frames(5);
    EXPECT_EQ(*trace, c.trace);
    EXPECT_EQ(ReviewManager::PromptsShown(), c.prompts);
}

// A failed request leaves one trace line, a failed launch leaves two. Only the row in which both
// succeed expects a prompt, so a launch that fails must not be counted as shown.
INSTANTIATE_TEST_SUITE_P(Review, ReviewFlowTable,
                         ::testing::Values(FlowCase{"BothSucceed",
                                                    std::nullopt,
                                                    std::nullopt,
                                                    {"2 request NoError", "3 launch NoError"},
                                                    1},
                                           FlowCase{"RequestFails",
                                                    ReviewErrorCode::RequestFailed,
                                                    std::nullopt,
                                                    {"2 request RequestFailed"},
                                                    0},
                                           FlowCase{"StoreMissing",
                                                    ReviewErrorCode::StoreUnavailable,
                                                    std::nullopt,
                                                    {"2 request StoreUnavailable"},
                                                    0},
                                           FlowCase{"LaunchFails",
                                                    std::nullopt,
                                                    ReviewErrorCode::LaunchFailed,
                                                    {"2 request NoError", "3 launch LaunchFailed"},
                                                    0},
                                           FlowCase{"RequestInternalError",
                                                    ReviewErrorCode::InternalError,
                                                    std::nullopt,
                                                    {"2 request InternalError"},
                                                    0},
                                           FlowCase{
                                               "LaunchRefused",
                                               std::nullopt,
                                               ReviewErrorCode::InvalidRequest,
                                               {"2 request NoError", "3 launch InvalidRequest"},
                                               0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppReviewTest, ScriptedOutcomesAreTakenOnePerCallInOrder) {
    // Two outcomes are queued for three requests: the first call throws, the second fails with
    // NetworkError, and the third finds the queue empty and succeeds.
    ReviewManager::ScriptNextRequestThrows();
    ReviewManager::ScriptNextRequest(ReviewErrorCode::NetworkError);
    ReviewManager manager;
    EXPECT_THROW((void)manager.RequestReviewFlow(), std::runtime_error);
    // A scripted error code, unlike a scripted throw, still hands back a request, and the failure
    // shows up only once that request is done.
    sdk::ReviewFlowRequest failed = manager.RequestReviewFlow();
    sdk::ReviewFlowRequest granted = manager.RequestReviewFlow();
    Frame();
    EXPECT_EQ(failed->Error(), ReviewErrorCode::NetworkError);
    EXPECT_THROW(failed->GetResult(), std::logic_error);
    EXPECT_EQ(granted->Error(), ReviewErrorCode::NoError);

    // Launches are scripted separately from requests. The review info used here comes from the one
    // request that was granted.
    ReviewManager::ScriptNextLaunchThrows();
    EXPECT_THROW((void)manager.LaunchReviewFlow(granted->GetResult()), std::runtime_error);
    // Throwing calls are recorded too.
    EXPECT_THAT(ReviewManager::Calls(),
                ElementsAre("CreateManager", "RequestReviewFlow", "RequestReviewFlow",
                            "RequestReviewFlow", "LaunchReviewFlow"));
}

TEST_F(AppReviewTest, ReviewInfoIsLaunchedOnceAndOnlyByItsManager) {
    ReviewManager first;
    ReviewManager second;
    sdk::ReviewFlowRequest request = first.RequestReviewFlow();
    Frame();
    const sdk::PlayReviewInfo info = request->GetResult();
    // The wrong manager tries first, on purpose: its refusal must not use up the info, as the
    // launch by the right manager that follows still has to succeed.
    sdk::ReviewFlowLaunch foreign = second.LaunchReviewFlow(info);
    sdk::ReviewFlowLaunch launched = first.LaunchReviewFlow(info);
    // No frame has passed since the launch before it, so the info counts as used while that launch
    // is still under way.
    sdk::ReviewFlowLaunch again = first.LaunchReviewFlow(info);
    Frame();
    EXPECT_EQ(foreign->Error(), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(launched->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(again->Error(), ReviewErrorCode::InvalidRequest);
    // Three launches were asked for, and just the one that was accepted may show a prompt.
    EXPECT_EQ(ReviewManager::PromptsShown(), 1);
}

TEST_F(AppReviewTest, LatencyIsConfigurable) {
    // Set before the request is made. With a latency of 3, two frames leave the request open and
    // the third completes it.
    ReviewManager::SetLatencyFrames(3);
    ReviewManager manager;
    sdk::ReviewFlowRequest request = manager.RequestReviewFlow();
    Frames(2);
    EXPECT_FALSE(request->isDone());
    Frame();
    EXPECT_TRUE(request->isDone());
}

}  // namespace
