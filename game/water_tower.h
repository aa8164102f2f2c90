#pragma once
// The head of the level's pipeline. On its first frame (OnStarted, after every part has been set
// up and restored) it asks the first link whether water flows on into it: true hides the
// tower's waterfall ("_offWaterFallFeedbacks"), false shows it ("_onWaterFallFeedbacks"). A next
// object without an IPartPipe plays nothing. OffWaterFall() hides the waterfall (the first part
// was built).
// It starts late in its frame (kExecutionOrder), so the level's set-up that listens for the end
// of the level has started before a fully restored chain can open the final pipe.
// Designer fields: "_onWaterFallFeedbacks", "_offWaterFallFeedbacks", "_nextPart".
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"
#include "engine/feedback/feedback_player.h"
#include "game/i_part_pipe.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

class WaterTower : public engine::Component, public IWaterfall {
    RW_COMPONENT("Qorv_Rillwright.Scripts.InteractionObjects.WaterTower")
    static constexpr int kExecutionOrder = 100;

    WaterTower() = default;
    // A copy (template instantiation) takes the designer fields only.
    WaterTower(const WaterTower& other)
        : Component(other),
          _onWaterFallFeedbacks(other._onWaterFallFeedbacks),
          _offWaterFallFeedbacks(other._offWaterFallFeedbacks),
          _nextPart(other._nextPart) {}

    void OnStarted() override;
    void OffWaterFall() override;

    engine::Object* nextPart() const { return _nextPart.get(); }

private:
    engine::Ref<engine::FeedbackPlayer> _onWaterFallFeedbacks;
    engine::Ref<engine::FeedbackPlayer> _offWaterFallFeedbacks;
    engine::Ref<engine::Object> _nextPart;

public:
    RW_FIELDS(WaterTower, _onWaterFallFeedbacks, _offWaterFallFeedbacks, _nextPart)
};

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
