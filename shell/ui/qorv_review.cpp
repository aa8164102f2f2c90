/*
 * Turns a star rating into an opened link. A rating arrives through the settings asset's
 * ResultReview, goes on to ResultRating, and ends in OpenWebsite or OpenStore, which hand a
 * finished address to sdk::Url. No state is kept here: the links are looked up through Settings at
 * the moment of use.
 */
#include "shell/ui/qorv_review.h"

#include <algorithm>
#include <cctype>

#include "core/base/qorv_log.h"
#include "engine/data/resources.h"
#include "sdk/platform.h"
#include "sdk/url_opener.h"
#include "shell/ui/qorv_ui_manager.h"

namespace Qorv::QorvCore {
namespace {

using Scripts::Log::QorvLog;
constexpr std::string_view kSystem = "QorvReview";

// HasInstance is asked first, so Instance is called only when a manager exists. A manager without
// settings falls through to loading the asset by name; callers still test the result for null.
QorvUiManagerSettings* Settings() {
    if (QorvUiManager::HasInstance())
        if (QorvUiManager* manager = QorvUiManager::Instance())
            if (QorvUiManagerSettings* settings = manager->settings()) return settings;
    return engine::Resources::Load<QorvUiManagerSettings>(QorvUiManagerSettings::kAssetName);
}

// The empty check is needed because all_of is true for an empty range. "12345" passes, "12a45"
// does not. Taking unsigned char keeps negative char values out of isdigit, where they are
// undefined.
bool IsStoreNumber(const std::string& id) {
    return !id.empty() &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

void QorvReview::ShowReview() {
    if (QorvUiManager* manager = QorvUiManager::Instance())
        manager->InitWindowFindByName(std::string(kGroupName));
}

void QorvReview::ResultRating(int rating) {
    if (rating >= 1 && rating <= 3) {
        QorvUiManagerSettings* settings = Settings();
        // The code default applies only when no settings object is found; an empty link in a found
        // one is passed on as it is.
        OpenWebsite(settings ? settings->websiteUrl : std::string(URLWebsite));
    } else if (rating == 4 || rating == 5) {
        OpenStore();
    }
}

void QorvReview::OpenStore() {
    switch (sdk::Platform::platform()) {
        case sdk::RuntimePlatform::Android:
            sdk::Url::Open(std::string(kAndroidStoreLink) + sdk::Platform::applicationId());
            break;
        case sdk::RuntimePlatform::IPhonePlayer: {
            QorvUiManagerSettings* settings = Settings();
            const std::string id = settings ? settings->iosAppId : std::string(AppleID);
            if (id.empty()) {
                QorvLog::LogError(kSystem, "No iOS app id is set; the store page is not opened");
                return;
            }
            if (!IsStoreNumber(id)) {
                QorvLog::LogError(kSystem, "The iOS app id '" + id +
                                               "' is not a number; the store page is not opened");
                return;
            }
            sdk::Url::Open(std::string(kIosStoreLink) + id + std::string(kIosWriteReviewQuery));
            break;
        }
        case sdk::RuntimePlatform::Other: break;
    }
}

void QorvReview::OpenWebsite(const std::string& url) {
    if (url.empty()) {
        QorvLog::LogError(kSystem, "No website link is set; nothing is opened");
        return;
    }
    sdk::Url::Open(url);
}

// The designer-bound entry points of the window manager's settings asset.

void QorvUiManagerSettings::OpenReview() {
    QorvReview::ShowReview();
}

void QorvUiManagerSettings::ResultReview(int result) {
    QorvReview::ResultRating(result);
}

}  // namespace Qorv::QorvCore
