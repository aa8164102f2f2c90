#pragma once
// The store's in-app review prompt, asked for until it has been shown once.
//
// Reached through Singleton<QorvAppReviewGooglePlay>::Instance(), which on first use creates the
// persistent object "[SINGLETON]QorvAppReviewGooglePlay" (and returns none once the instance has
// been destroyed). The game calls Review() at level starts.
//
// Review(): when the save-store bool "StoreReview" (default false) is false, starts the routine
// WaitReview on this component and returns at once; when true, does nothing. WaitReview:
//   1. creates the review manager once and keeps it for the life of the service;
//   2. requests a review flow and waits frame by frame until it completes;
//   3. on an error writes "QorvReview: " + the error code's name to the error log and ends;
//   4. keeps the granted review info, launches the flow with it and waits until it completes;
//   5. clears the review info (also when the launch call throws);
//   6. without an error saves "StoreReview" = true, so no later Review() asks again; otherwise
//      writes "QorvReview: " + the launch's error code name to the error log.
// A successful run writes nothing. A call of the review flow that throws ends the routine with
// the exception in the exception log. Failures leave the flag false, so the next Review() asks
// again; only true is ever saved. Overlapping routines share the manager. Main thread only.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/async/routine.h"
#include "game/singleton.h"
#include "sdk/app_review.h"

class QorvAppReviewGooglePlay
    : public Qorv_Rillwright::Scripts::Core::Singleton<QorvAppReviewGooglePlay> {
    RW_COMPONENT("QorvAppReviewGooglePlay")

public:
    // The save-store key of the done flag.
    static constexpr std::string_view _nameKeyReview = "StoreReview";

    void Review();
    engine::Routine WaitReview();

    // Test view: the kept manager (none before the first request) and the review info of a
    // launch in progress.
    const sdk::ReviewManager* reviewManager() const { return _reviewManager.get(); }
    bool hasPlayReviewInfo() const { return _playReviewInfo.has_value(); }

private:
    std::shared_ptr<sdk::ReviewManager> _reviewManager;
    std::optional<sdk::PlayReviewInfo> _playReviewInfo;
};
