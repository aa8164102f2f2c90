/*
 * Plays back scripted results for the review flow. Requests and launches each take the next
 * outcome from their own queue, then either throw or post a completion to the current SdkModule
 * for a later frame. Queues, latency and records are shared by all managers, while the granted
 * infos belong to the manager that issued them.
 */
#include "sdk/app_review.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "sdk/sdk_module.h"

namespace sdk {
namespace {

struct Outcome {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    bool throws = false;
};

struct ReviewScripts {
    std::deque<Outcome> requests;
    std::deque<Outcome> launches;
    int latency_frames = 1;
    std::vector<std::string> calls;
    int prompts_shown = 0;
    uint64_t managers = 0;
};

// A function-local static is built on first use, so it is ready whenever the first manager is
// created.
ReviewScripts& Scripts() {
    static ReviewScripts scripts;
    return scripts;
}

Outcome Next(std::deque<Outcome>& queue) {
    if (queue.empty()) return {};
    Outcome outcome = queue.front();
    queue.pop_front();
    return outcome;
}

}  // namespace

ReviewManager::ReviewManager() : serial_(++Scripts().managers) {
    Scripts().calls.emplace_back("CreateManager");
}

ReviewFlowRequest ReviewManager::RequestReviewFlow() {
    Scripts().calls.emplace_back("RequestReviewFlow");
    // The call is recorded and its outcome taken before the throw, so a throwing call still shows
    // in Calls() and uses up one script entry.
    const Outcome outcome = Next(Scripts().requests);
    if (outcome.throws) throw std::runtime_error("RequestReviewFlow: scripted failure");
    SdkModule& module = SdkModule::Current();
    auto operation = std::make_shared<PlayAsyncOperation<PlayReviewInfo>>();
    std::optional<PlayReviewInfo> info;
    if (outcome.error == ReviewErrorCode::NoError) {
        // Ids start at 1 in each manager, so two managers can both issue id 1; the serial tells
        // them apart.
        info = PlayReviewInfo(serial_, next_info_++);
        granted_.push_back(info->id());
    }
    // The callback holds its own shared pointer, so the operation survives a caller that drops it.
    // The latency is read now; changing it later does not move a pending completion.
    module.Post(Scripts().latency_frames,
                [operation, error = outcome.error, info] { operation->Complete(error, info); });
    return operation;
}

ReviewFlowLaunch ReviewManager::LaunchReviewFlow(const PlayReviewInfo& info) {
    Scripts().calls.emplace_back("LaunchReviewFlow");
    const Outcome outcome = Next(Scripts().launches);
    if (outcome.throws) throw std::runtime_error("LaunchReviewFlow: scripted failure");
    SdkModule& module = SdkModule::Current();
    ReviewErrorCode error = outcome.error;
    auto granted = std::find(granted_.begin(), granted_.end(), info.id());
    // An info that is foreign or already used overrides the scripted outcome, which is consumed
    // all the same. A valid info is used up even if the launch then ends in an error, but a launch
    // that throws leaves it granted.
    if (info.manager_ != serial_ || granted == granted_.end()) {
        error = ReviewErrorCode::InvalidRequest;
    } else {
        granted_.erase(granted);
    }
    auto operation = std::make_shared<PlayAsyncOperation<void>>();
    module.Post(Scripts().latency_frames, [operation, error] {
        // Counted on completion, so PromptsShown() does not rise while the launch is pending.
        if (error == ReviewErrorCode::NoError) ++Scripts().prompts_shown;
        operation->Complete(error);
    });
    return operation;
}

void ReviewManager::ScriptNextRequest(ReviewErrorCode error) {
    Scripts().requests.push_back({error, false});
}
void ReviewManager::ScriptNextRequestThrows() {
    // The empty braces give NoError, which is not read because the throw comes first.
    Scripts().requests.push_back({{}, true});
}
void ReviewManager::ScriptNextLaunch(ReviewErrorCode error) {
    Scripts().launches.push_back({error, false});
}
void ReviewManager::ScriptNextLaunchThrows() {
    Scripts().launches.push_back({{}, true});
}
void ReviewManager::SetLatencyFrames(int frames) {
    Scripts().latency_frames = frames < 1 ? 1 : frames;
}
int ReviewManager::latencyFrames() {
    return Scripts().latency_frames;
}
const std::vector<std::string>& ReviewManager::Calls() {
    return Scripts().calls;
}
int ReviewManager::PromptsShown() {
    return Scripts().prompts_shown;
}

void ReviewManager::Reset() {
    // Serial numbers keep counting so a review info never matches a later manager.
    const uint64_t managers = Scripts().managers;
    // This also puts the latency back to 1 and drops unused outcomes; infos granted by living
    // managers stay valid.
    Scripts() = ReviewScripts{};
    Scripts().managers = managers;
}

const char* ToString(ReviewErrorCode code) {
    return engine::EnumNameOr(code, "Unknown");
}

}  // namespace sdk
