/*
 * Redraws the star row for a count, then passes that count on as the rating.
 */
#include "shell/ui/qorv_ui_window_review.h"

#include "shell/ui/qorv_review.h"

namespace Qorv::QorvCore {

void QorvUiWindowReview::ShowEnabledStar(int count) {
    // With five stars and count 3, indices 0 to 2 are lit. The signed cast lets a negative count
    // light none.
    for (size_t i = 0; i < stars.size(); ++i)
        if (engine::Image* star = stars[i].get())
            star->SetSprite(static_cast<int64_t>(i) < count ? starEnabled.get()
                                                            : starDisable.get());
    QorvReview::ResultRating(count);
}

}  // namespace Qorv::QorvCore
