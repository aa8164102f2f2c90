#pragma once
// The framework's rate-us flow: the window group "Review" of the window manager shows a row of
// stars; a tap acts on the rating at once.
// - ShowReview(): opens the group "Review" (QorvUiManager::InitWindowFindByName).
// - ResultRating(rating): 1 to 3 open the website link, 4 or 5 the store page (OpenStore);
//   anything else does nothing.
// - OpenStore(), by platform: Android opens "market://details?id=" + the application id; iOS
//   opens the store's write-review page of the settings' iosAppId
//   ("itms-apps://apps.apple.com/app/id<number>?action=write-review"); with no (or a
//   non-numeric) id it opens nothing and logs one error; other platforms do nothing.
// - OpenWebsite(url): opens `url` through the platform's link opener; an empty link opens
//   nothing and logs one error.
// Links come from the "QorvUiManagerSettings" asset (the manager's when it has one).
#include <string>
#include <string_view>

namespace Qorv::QorvCore {

class QorvReview {
public:
    // Code defaults of the links; designers set them in the settings asset.
    static constexpr std::string_view URLWebsite = "";
    static constexpr std::string_view URLMerch = "";
    static constexpr std::string_view AppleID = "";

    static constexpr std::string_view kGroupName = "Review";
    static constexpr std::string_view kAndroidStoreLink = "market://details?id=";
    static constexpr std::string_view kIosStoreLink = "itms-apps://apps.apple.com/app/id";
    static constexpr std::string_view kIosWriteReviewQuery = "?action=write-review";

    static void ShowReview();
    static void ResultRating(int rating);
    static void OpenStore();
    static void OpenWebsite(const std::string& url);
};

}  // namespace Qorv::QorvCore
