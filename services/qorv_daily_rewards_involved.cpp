/*
 * Ties a listener's activation to its registration with the daily-rewards service, which may not
 * exist yet. Activation and deactivation each raise generation_ and start a coroutine that carries
 * the new number. After a delay the coroutine goes through Current(), so a wait overtaken by a
 * newer switch ends without touching the service.
 */
#include "services/qorv_daily_rewards_involved.h"

#include "engine/async/task_waits.h"
#include "services/qorv_daily_rewards.h"

void QorvDailyRewardsInvolved::OnActivated() {
    disabled = false;
    RegisterWhenServiceExists(this, engine::Ref<engine::Component>(this), ++generation_);
}

void QorvDailyRewardsInvolved::OnDeactivated() {
    disabled = true;
    // Activated at 1 and deactivated at 2, the component leaves the first wait holding 1, for
    // which Current() returns null.
    ++generation_;
    OnDisabled();
    UnRegisterWhenServiceExists(this, engine::Ref<engine::Component>(this), generation_);
}

QorvDailyRewardsInvolved* QorvDailyRewardsInvolved::Current(
    const engine::Ref<engine::Component>& ref, uint64_t generation) {
    auto* self = static_cast<QorvDailyRewardsInvolved*>(ref.get());
    return self && self->generation_ == generation ? self : nullptr;
}

engine::FireAndForget QorvDailyRewardsInvolved::RegisterWhenServiceExists(
    QorvDailyRewardsInvolved* self, engine::Ref<engine::Component> ref, uint64_t generation) {
    while (!QorvDailyRewards::HasInstance()) {
        co_await engine::Delay(kWaitStepMs);
        // The raw pointer may dangle after the delay, so it is taken anew from the handle before
        // use.
        self = Current(ref, generation);
        if (!self || self->disabled || !self->enabled()) co_return;
    }
    if (!self->isActiveAndEnabled()) co_return;
    QorvDailyRewards* service = QorvDailyRewards::Instance();
    if (!service) co_return;
    service->Register(*self);
    self->_initialized = true;
    self->OnEnabled();
}

engine::FireAndForget QorvDailyRewardsInvolved::UnRegisterWhenServiceExists(
    QorvDailyRewardsInvolved* self, engine::Ref<engine::Component> ref, uint64_t generation) {
    while (!QorvDailyRewards::HasInstance()) {
        co_await engine::Delay(kWaitStepMs);
        self = Current(ref, generation);
        if (!self || !self->disabled) co_return;
    }
    QorvDailyRewards* service = QorvDailyRewards::Instance();
    if (service) service->UnRegister(*self);
}
