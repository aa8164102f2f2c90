#pragma once
// The stars of the rate-us window. Each time the window is shown every star is unlit and
// nothing is acted on; a tap on star n (its button bound to ShowEnabledStar(n)) lights stars 1
// to n and acts on rating n at once (QorvReview::ResultRating); a second tap acts again.
// Designer fields: stars (images, in display order), starEnabled, starDisable (sprites).
// Bindable operation: ShowEnabledStar(int).
#include <vector>

#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/events/bindable_ops.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace Qorv::QorvCore {

class QorvUiWindowReview : public engine::Component {
    RW_COMPONENT("Qorv.QorvCore.QorvUiWindowReview")

    std::vector<engine::Ref<engine::Image>> stars;
    engine::Ref<engine::Sprite> starEnabled;
    engine::Ref<engine::Sprite> starDisable;

    // Star i (from 0) shows starEnabled when i < count, starDisable otherwise; then the rating
    // `count` is acted on.
    void ShowEnabledStar(int count);

    RW_FIELDS(QorvUiWindowReview, stars, starEnabled, starDisable)
    RW_BINDABLE(QorvUiWindowReview, ShowEnabledStar)

protected:
    void OnActivated() override { ShowEnabledStar(0); }
};

}  // namespace Qorv::QorvCore
