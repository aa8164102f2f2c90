#pragma once
// The end of the level's pipeline. Asked by the part before it (or by the tower's walk when every
// part is restored), CheckThisPart() opens it: the clip "_audioClip" plays once, the final
// sequence plays (expected to light the village and end the level) and the answer is true. An
// open pipe answers true again without replaying anything, so the level ends once.
// While open, OnFrame moves the piston "_porshen": its local y is
// _bottom + min(|cos(t x _speed)|, 1) x (_top - _bottom), t the scaled time since start; x and z
// stay. Before it opens the piston does not move.
// Missing pieces (no final sequence, no piston) are one error line each and are skipped.
// Designer fields: "_finalFeedbacks", "_porshen", "_speed" (radians per second), "_bottom",
// "_top", "_audioClip".
#include "engine/audio/audio_clip.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/data/transform_ref.h"
#include "engine/feedback/feedback_player.h"
#include "game/i_part_pipe.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

class FinalPipe : public engine::Component, public IPartPipe {
    RW_COMPONENT("Qorv_Rillwright.Scripts.InteractionObjects.FinalPipe")

    FinalPipe() = default;
    // A copy (template instantiation) takes the designer fields only.
    FinalPipe(const FinalPipe& other)
        : Component(other),
          _finalFeedbacks(other._finalFeedbacks),
          _porshen(other._porshen),
          _speed(other._speed),
          _bottom(other._bottom),
          _top(other._top),
          _audioClip(other._audioClip) {}

    bool CheckThisPart() override;
    void OnFrame() override;

    bool isOpen() const { return _isOpen; }
    engine::Transform* porshen() const { return _porshen.get(); }

private:
    engine::Ref<engine::FeedbackPlayer> _finalFeedbacks;
    engine::TransformRef _porshen;
    float _speed = 3.0f;
    float _bottom = 0.0f;
    float _top = 0.6f;
    engine::Ref<engine::AudioClip> _audioClip;
    bool _isOpen = false;

public:
    RW_FIELDS(FinalPipe, _finalFeedbacks, _porshen, _speed, _bottom, _top, _audioClip)
};

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
