#pragma once
// The window manager's designer settings, loaded by the name "QorvUiManagerSettings": the main
// canvas template every window is built under, the window groups in designer order, the font of
// rich-text labels (QorvUIText), and the links of the rate-us flow (QorvReview):
// - websiteUrl: opened for ratings 1 to 3 (empty: nothing opens, one error line);
// - iosAppId: the application's number in the iOS store, needed for the iOS write-review
//   link (empty or not all digits: nothing opens, one error line).
// Bindable operations: OpenReview (QorvReview::ShowReview) and ResultReview(int)
// (QorvReview::ResultRating), defined with the rate-us flow (qorv_review.cpp), which reads these
// settings.
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/field_asset.h"
#include "engine/events/bindable_ops.h"
#include "engine/ui/font_asset.h"
#include "shell/ui/qorv_ui_window_group.h"

namespace Qorv::QorvCore {

class QorvUiManagerSettings : public engine::Asset {
    RW_ASSET_TYPE("QorvUiManagerSettings")

    static constexpr std::string_view kAssetName = "QorvUiManagerSettings";

    engine::Ref<engine::Object> mainCanvas;
    std::vector<engine::Ref<QorvUiWindowGroup>> windowGroups;
    engine::Ref<engine::FontAsset> fontAsset;
    std::string websiteUrl;
    std::string iosAppId;

    void OpenReview();
    void ResultReview(int result);

    RW_FIELDS(QorvUiManagerSettings, mainCanvas, windowGroups, fontAsset, websiteUrl, iosAppId)
    RW_BINDABLE(QorvUiManagerSettings, OpenReview, ResultReview)
};

}  // namespace Qorv::QorvCore
