#pragma once
// The abstract listener of the daily-rewards service: told (OnDailyRewardsChanged) after every
// reward granted. Games derive from it and give it their own RW_COMPONENT name.
//
// - Activation clears the disabled flag and, once the service exists (at once, or testing every
//   5 ms of scaled game time), registers with it, sets initialized and calls OnEnabled(). The
//   wait ends silently when the component is deactivated, disabled, destroyed or activated again
//   meanwhile.
// - Deactivation sets the disabled flag and calls OnDisabled() at once, then unregisters once
//   the service exists; that wait ends when the component is activated again or destroyed.
// - Waiting never creates the service. Derived types call the base OnActivated / OnDeactivated
//   first. Main thread only.
#include <cstdint>

#include "engine/async/task.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"

class QorvDailyRewardsInvolved : public engine::Component {
    RW_COMPONENT("QorvDailyRewardsInvolved")
public:
    static constexpr int kWaitStepMs = 5;

    QorvDailyRewardsInvolved() = default;
    // A copy starts unregistered, with no waits.
    QorvDailyRewardsInvolved(const QorvDailyRewardsInvolved& other) : engine::Component(other) {}

    virtual void OnEnabled() = 0;
    virtual void OnDisabled() = 0;
    virtual void OnDailyRewardsChanged() {}

    bool initialized() const { return _initialized; }
    bool isDisabled() const { return disabled; }

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    static engine::FireAndForget RegisterWhenServiceExists(QorvDailyRewardsInvolved* self,
                                                           engine::Ref<engine::Component> ref,
                                                           uint64_t generation);
    static engine::FireAndForget UnRegisterWhenServiceExists(QorvDailyRewardsInvolved* self,
                                                             engine::Ref<engine::Component> ref,
                                                             uint64_t generation);
    static QorvDailyRewardsInvolved* Current(const engine::Ref<engine::Component>& ref,
                                             uint64_t generation);

    bool _initialized = false;
    bool disabled = false;
    uint64_t generation_ = 0;
};
