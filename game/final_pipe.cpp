/*
 * Opens the pipe's end once and from then on swings its piston each frame. CheckThisPart sets
 * _isOpen, and OnFrame does nothing before that. Missing pieces are reported at opening, but the
 * answer is still true.
 */
#include "game/final_pipe.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "game/sound_manager.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

bool FinalPipe::CheckThisPart() {
    if (_isOpen) return true;
    _isOpen = true;
    if (_audioClip) Core::SoundManager::PlaySound(_audioClip.get(), false);
    if (engine::FeedbackPlayer* final = _finalFeedbacks.get())
        final->Play();
    else
        engine::Log::Error("FinalPipe on '" + gameObject().name() +
                           "': no _finalFeedbacks; the level cannot end here");
    if (!_porshen)
        engine::Log::Error("FinalPipe on '" + gameObject().name() + "': no _porshen to move");
    return true;
}

void FinalPipe::OnFrame() {
    if (!_isOpen) return;
    engine::Transform* piston = _porshen.get();
    if (piston == nullptr) return;
    // The absolute cosine stays within 0 and 1, keeping the piston between _bottom and _top: with
    // 0 and 0.6, a cosine of -0.5 gives 0.3.
    const float wave = std::min(std::abs(std::cos(engine::Time::time() * _speed)), 1.0f);
    glm::vec3 at = piston->localPosition();
    at.y = _bottom + wave * (_top - _bottom);
    piston->SetLocalPosition(at);
}

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
