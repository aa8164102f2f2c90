/*
 * Keeps one reward's received flag in step with the save store and passes the taking of the reward
 * on to the bound UI components. The flag is set before they are told, so what they redraw already
 * reads as received. Dead handles are dropped on registering, unregistering and telling, while the
 * const listing only skips them.
 */
#include "services/qorv_daily_reward_so.h"

#include <algorithm>

#include "engine/base/world.h"
#include "engine/save/persistent_data.h"
#include "services/qorv_daily_reward_involved.h"

std::string QorvDailyRewardSo::ReceivedKey(int32_t day) {
    return std::string(kReceivedKeyPrefix) + std::to_string(day) + std::string(kReceivedKeySuffix);
}

void QorvDailyRewardSo::OnCreated() {
    _reseived = engine::PersistentData::SaveStore().GetBool(ReceivedKey(), false);
}

void QorvDailyRewardSo::SetReceived(bool value) {
    engine::PersistentData::SaveStore().SetBool(ReceivedKey(), value);
    _reseived = value;
}

void QorvDailyRewardSo::PruneDead() {
    std::erase_if(_involveds, [](const engine::Ref<QorvDailyRewardInvolved>& r) { return !r; });
}

void QorvDailyRewardSo::Register(QorvDailyRewardInvolved& involved) {
    PruneDead();
    engine::Ref<QorvDailyRewardInvolved> ref(&involved);
    // A component already listed keeps its place, but it is still bound and redrawn below.
    if (std::find(_involveds.begin(), _involveds.end(), ref) == _involveds.end())
        _involveds.push_back(ref);
    involved._rewardSo = this;
    involved.OnUpdateUi();
}

void QorvDailyRewardSo::UnRegister(QorvDailyRewardInvolved& involved) {
    engine::Ref<QorvDailyRewardInvolved> ref(&involved);
    std::erase(_involveds, ref);
    PruneDead();
}

std::vector<QorvDailyRewardInvolved*> QorvDailyRewardSo::Involveds() const {
    std::vector<QorvDailyRewardInvolved*> out;
    for (const auto& ref : _involveds)
        if (auto* involved = ref.get()) out.push_back(involved);
    return out;
}

void QorvDailyRewardSo::GetReward() {
    SetReceived(true);
    // A snapshot: a component may unregister itself (or others) while it is told.
    const std::vector<engine::Ref<QorvDailyRewardInvolved>> told = _involveds;
    for (const auto& ref : told) {
        // Looked up at its turn, since an earlier component's OnReward may have destroyed this
        // one.
        QorvDailyRewardInvolved* involved = ref.get();
        if (!involved) continue;
        engine::GuardedCall([involved] { involved->OnReward(); });
    }
    PruneDead();
}

// Components are not told, so their UI shows the cleared flag only at its next redraw.
void QorvDailyRewardSo::Reset() {
    SetReceived(false);
}
