/*
 * Forwards the settings asset's bindable operations to static functions of QorvReview and keeps no
 * state.
 */
#include "shell/ui/qorv_ui_manager_settings.h"

#include "shell/ui/qorv_review.h"

namespace Qorv::QorvCore {

void QorvUiManagerSettings::OpenReview() {
    QorvReview::ShowReview();
}

void QorvUiManagerSettings::ResultReview(int result) {
    QorvReview::ResultRating(result);
}

}  // namespace Qorv::QorvCore
