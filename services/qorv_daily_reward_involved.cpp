/*
 * Ties a component's activation to a service that may not exist yet. Both callbacks start a
 * detached task that waits in short steps while there is no service, then registers or unregisters
 * the component. A generation number lets only the newest task go on after a wait.
 */
#include "services/qorv_daily_reward_involved.h"

#include <string>

#include "engine/async/task_waits.h"
#include "services/qorv_daily_reward_so.h"
#include "services/qorv_daily_rewards.h"

QorvDailyRewardInvolved::QorvDailyRewardInvolved(const QorvDailyRewardInvolved& other)
    : engine::Component(other), day(other.day) {}

void QorvDailyRewardInvolved::GiveReward() {
    QorvDailyRewards* service = QorvDailyRewards::Instance();
    if (!service) {
        QorvDailyRewards::LogError("No daily rewards service, the reward of day " +
                                   std::to_string(day) + " is not given");
        return;
    }
    service->GiveReward(day);
}

void QorvDailyRewardInvolved::Setup(QorvDailyRewardSo* rewardSo) {
    _rewardSo = rewardSo;
    OnUpdateUi();
}

void QorvDailyRewardInvolved::OnReward() {
    if (_initialized) OnUpdateUi();
}

QorvDailyRewardSo* QorvDailyRewardInvolved::rewardSo() const {
    return _rewardSo.get();
}

void QorvDailyRewardInvolved::OnActivated() {
    disabled = false;
    // Each start takes a new number: if activation gives 1 and deactivation 2, a task still
    // waiting with 1 finds 2 and ends.
    RegisterWhenServiceExists(this, engine::Ref<engine::Component>(this), ++generation_);
}

void QorvDailyRewardInvolved::OnDeactivated() {
    disabled = true;
    UnRegisterWhenServiceExists(this, engine::Ref<engine::Component>(this), ++generation_);
}

QorvDailyRewardInvolved* QorvDailyRewardInvolved::Current(const engine::Ref<engine::Component>& ref,
                                                          uint64_t generation) {
    // The handle is tested before the number is read, because the number lies in the component,
    // which may be gone.
    auto* self = static_cast<QorvDailyRewardInvolved*>(ref.get());
    return self && self->generation_ == generation ? self : nullptr;
}

engine::FireAndForget QorvDailyRewardInvolved::RegisterWhenServiceExists(
    QorvDailyRewardInvolved* self, engine::Ref<engine::Component> ref, uint64_t generation) {
    while (!QorvDailyRewards::HasInstance()) {
        co_await engine::Delay(kWaitStepMs);
        // The old pointer may dangle after the wait, so it is fetched again before any use.
        self = Current(ref, generation);
        if (!self || self->disabled || !self->enabled()) co_return;
    }
    // Also reached without a wait, when the checks in the loop have not run.
    if (!self->isActiveAndEnabled()) co_return;
    QorvDailyRewards* service = QorvDailyRewards::Instance();
    if (!service) co_return;
    // Set first, so UI code called from Register already sees the component as initialized.
    self->_initialized = true;
    service->Register(*self);
}

engine::FireAndForget QorvDailyRewardInvolved::UnRegisterWhenServiceExists(
    QorvDailyRewardInvolved* self, engine::Ref<engine::Component> ref, uint64_t generation) {
    while (!QorvDailyRewards::HasInstance()) {
        co_await engine::Delay(kWaitStepMs);
        self = Current(ref, generation);
        if (!self || !self->disabled) co_return;
    }
    QorvDailyRewards* service = QorvDailyRewards::Instance();
    if (service) service->UnRegister(*self);
}
