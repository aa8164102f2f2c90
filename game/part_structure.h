#pragma once
// A pipe part of the level's pipeline: a link between the water tower (or the part before it) and
// the next part (or the final pipe), with a paying zone and a bill.
//
// Activation (OnActivated): BuildStructure is subscribed to the zone's ZonePurchased (again on
// every activation; OnDeactivated and OnDestroyed unsubscribe). The rest runs on the first
// activation only, so a part switched off and on again keeps its bill as it was:
// 1. the build, waterfall-off and waterfall-on sequences are initialised;
// 2. "_flipWaterDirection" sets "_RippleSpeed" (0.2, 0.05, 0, 0) on the water pipe's own
//    material;
// 3. the id is read from the part's UUID component; a part whose id is saved in the blackboard
//    is completed at once and keeps its built look from the scene (its zone is never set up);
// 4. an unbuilt part lifts its connector to world y 6, hides "_objectsInvisible", writes each
//    bill line into its zone (line i in slot i) and hands the zone its pillar.
//
// The chain question, CheckThisPart(): an unbuilt part opens its zone (ScaleUI: the zone is
// activated and scaled from 0 to 1 at 3 units per second) and answers false; a completed part
// asks its next link and hides its waterfall when the water flows on (true) or shows it when it
// stops there (false), and answers true (also without a next link, with nothing played).
//
// BuildStructure (the zone was paid): the previous link's waterfall stops, the part is completed
// and its id saved at once; before the final pipe the build sequence's effects labelled
// "OnGameobjectWaterFall" and "OnGameobjectPuddle" are switched off (for good); then the build
// sequence plays. It is expected to call the zone's OffWindow and this part's OpenNextPart
// (designer-bound: asks the next link, ignoring the answer). A completed part builds nothing.
//
// Faults, one error line each; nothing crashes:
// - no UUID component, an empty stored id (a new one would be made at every load) or an id
//   another part of the scene already has: the part works but is never saved nor restored;
// - a chain of next parts that comes back to a part already being asked: the walk stops there;
// - no zone: the part can only be restored, never paid;
// - missing sequences are skipped.
// Designer fields: "_playerData", "_zoneTrigger", "_pillarTransform", "_composition",
// "_waterPipe", "_flipWaterDirection", "_previousPart", "_nextPart", "_visibleBuildFeedbacks",
// "_offWaterFallFeedbacks", "_onWaterFallFeedbacks", "_objectsInvisible", "_connector".
#include <string>
#include <vector>

#include "engine/async/routine.h"
#include "engine/base/component.h"
#include "engine/base/event.h"
#include "engine/base/handle.h"
#include "engine/base/object.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "engine/events/bindable_ops.h"
#include "engine/feedback/feedback_player.h"
#include "engine/render/renderer.h"
#include "game/i_part_pipe.h"
#include "game/pipe_composition.h"
#include "game/player_data.h"
#include "game/zone_trigger.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

class PartStructure : public engine::Component, public IPartPipe, public IWaterfall {
    RW_COMPONENT("Qorv_Rillwright.Scripts.InteractionObjects.PartStructure")

    static constexpr char kWaterFallLabel[] = "OnGameobjectWaterFall";
    static constexpr char kPuddleLabel[] = "OnGameobjectPuddle";
    static constexpr char kRippleSpeed[] = "_RippleSpeed";
    static constexpr float kUnbuiltConnectorY = 6.0f;
    static constexpr float kZoneScaleSpeed = 3.0f;

    PartStructure() = default;
    // A copy (template instantiation) takes the designer fields only.
    PartStructure(const PartStructure& other);

    // IPartPipe
    bool CheckThisPart() override;
    // IWaterfall
    void OffWaterFall() override;

    void OpenNextPart();
    void BuildStructure();

    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

    // Read-only views for the level, its tests and the autoplay bot.
    bool isCompleted() const { return _isCompleted; }
    // The saved id ("" when the part cannot be saved).
    const std::string& uuid() const { return _uuid; }
    ZoneTrigger* zoneTrigger() const { return _zoneTrigger.get(); }
    engine::Object* nextPart() const { return _nextPart.get(); }
    engine::FeedbackPlayer* visibleBuildFeedbacks() const { return _visibleBuildFeedbacks.get(); }
    engine::Transform* connector() const { return _connector.get(); }

private:
    engine::Routine ScaleUI();
    void SetUp();
    std::string ReadId() const;
    std::string Where() const;

    engine::Ref<Logic::Players::PlayerData> _playerData;
    engine::Ref<ZoneTrigger> _zoneTrigger;
    engine::TransformRef _pillarTransform;
    std::vector<Common::PipeComposition> _composition;
    engine::Ref<engine::MeshRenderer> _waterPipe;
    bool _flipWaterDirection = false;
    engine::Ref<engine::Object> _previousPart;
    engine::Ref<engine::Object> _nextPart;
    engine::Ref<engine::FeedbackPlayer> _visibleBuildFeedbacks;
    engine::Ref<engine::FeedbackPlayer> _offWaterFallFeedbacks;
    engine::Ref<engine::FeedbackPlayer> _onWaterFallFeedbacks;
    std::vector<engine::Ref<engine::Object>> _objectsInvisible;
    engine::TransformRef _connector;
    bool _isCompleted = false;
    std::string _uuid;

    bool setUp_ = false;
    bool asking_ = false;  // inside CheckThisPart: a second entry means a cycle
    engine::EventToken purchased_{};
    bool subscribed_ = false;
    engine::RoutineHandle scaling_;

public:
    RW_FIELDS(PartStructure, _playerData, _zoneTrigger, _pillarTransform, _composition, _waterPipe,
              _flipWaterDirection, _previousPart, _nextPart, _visibleBuildFeedbacks,
              _offWaterFallFeedbacks, _onWaterFallFeedbacks, _objectsInvisible, _connector)
    RW_BINDABLE(PartStructure, OpenNextPart)
};

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
