/*
 * Runs the review prompt as two waits in one routine: request a flow, then launch it with the info
 * that the request gave. Review reads the saved flag before starting the routine, and the routine
 * sets it only after a launch without error.
 */
#include "services/qorv_app_review_google_play.h"

#include <string>

#include "engine/base/log.h"
#include "engine/save/persistent_data.h"

namespace {

void LogReviewError(sdk::ReviewErrorCode error) {
    engine::Log::Error(std::string("QorvReview: ") + sdk::ToString(error));
}

}  // namespace

void QorvAppReviewGooglePlay::Review() {
    if (engine::PersistentData::SaveStore().GetBool(_nameKeyReview, false)) return;
    engine::StartRoutine(*this, WaitReview());
}

// A member routine is safe here: it runs on this component and ends when the component does.
engine::Routine QorvAppReviewGooglePlay::WaitReview() {
    if (!_reviewManager) _reviewManager = std::make_shared<sdk::ReviewManager>();
    // The routine holds its own share of the manager across both waits.
    std::shared_ptr<sdk::ReviewManager> manager = _reviewManager;

    sdk::ReviewFlowRequest request = manager->RequestReviewFlow();
    co_await sdk::WaitUntilDone(request);
    if (request->Error() != sdk::ReviewErrorCode::NoError) {
        LogReviewError(request->Error());
        co_return;
    }

    sdk::PlayReviewInfo info = request->GetResult();
    _playReviewInfo = info;
    sdk::ReviewFlowLaunch launch;
    try {
        launch = manager->LaunchReviewFlow(info);
    } catch (...) {
        _playReviewInfo.reset();
        throw;
    }
    co_await sdk::WaitUntilDone(launch);
    _playReviewInfo.reset();

    // NoError means that the flow has finished, not that the player wrote a review.
    if (launch->Error() == sdk::ReviewErrorCode::NoError)
        engine::PersistentData::SaveStore().SetBool(_nameKeyReview, true);
    else
        LogReviewError(launch->Error());
}
