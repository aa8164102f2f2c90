/*
 * Picks the waterfall sequence once at start from the first link's answer, and afterwards plays
 * only the hiding one on request.
 */
#include "game/water_tower.h"

namespace Qorv_Rillwright::Scripts::InteractionObjects {

void WaterTower::OnStarted() {
    engine::Object* next = _nextPart.get();
    IPartPipe* link = next != nullptr ? next->GetComponent<IPartPipe>() : nullptr;
    if (link == nullptr) return;
    engine::FeedbackPlayer* sequence =
        link->CheckThisPart() ? _offWaterFallFeedbacks.get() : _onWaterFallFeedbacks.get();
    if (sequence != nullptr) sequence->Play();
}

// Keeps no record of earlier calls, so each call plays the sequence again.
void WaterTower::OffWaterFall() {
    if (engine::FeedbackPlayer* sequence = _offWaterFallFeedbacks.get()) sequence->Play();
}

}  // namespace Qorv_Rillwright::Scripts::InteractionObjects
