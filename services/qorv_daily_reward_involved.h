#pragma once
// A UI component bound to one reward day: it shows that day's reward and lets the player take
// it. Games derive from it to draw (OnUpdateUi) and reset (Clear) their UI; both are empty here.
//
// - Activation clears the disabled flag and registers with the daily-rewards service: inside
//   the activation call when the service exists, otherwise once it exists, testing every 5 ms of
//   scaled game time (resumed in the task phase). The wait ends silently when the component is
//   deactivated, disabled, destroyed or activated again meanwhile, so it never waits twice and
//   never registers twice. Registering sets initialized and binds the component to the assets
//   of its day (Clear, then OnUpdateUi per asset).
// - Deactivation sets the disabled flag and unregisters, at once or once the service exists;
//   that wait ends when the component is activated again or destroyed.
// - Waiting never creates the service. GiveReward() (the button's operation) does, through the
//   singleton's Instance; when no service can be had (the application is closing) it writes one
//   error line and gives nothing.
// Derived types call the base OnActivated / OnDeactivated first. Main thread only.
#include <cstdint>

#include "engine/async/task.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/data/fields.h"
#include "engine/events/bindable_ops.h"

class QorvDailyRewardSo;

class QorvDailyRewardInvolved : public engine::Component {
    RW_COMPONENT("QorvDailyRewardInvolved")
public:
    static constexpr int kWaitStepMs = 5;

    int32_t day = 0;

    QorvDailyRewardInvolved() = default;
    // A copy keeps its day and starts unregistered, with no waits.
    QorvDailyRewardInvolved(const QorvDailyRewardInvolved& other);

    // For a UI button: takes this component's day from the service.
    void GiveReward();
    // Binds the component to `rewardSo` and redraws it.
    void Setup(QorvDailyRewardSo* rewardSo);

    // Called by the asset when its reward was taken: redraws once registered.
    virtual void OnReward();
    virtual void OnUpdateUi() {}
    virtual void Clear() {}

    bool initialized() const { return _initialized; }
    bool isDisabled() const { return disabled; }
    // The reward asset of its day once registered (the last of them when several share it).
    QorvDailyRewardSo* rewardSo() const;

    RW_FIELDS(QorvDailyRewardInvolved, day)
    RW_BINDABLE(QorvDailyRewardInvolved, GiveReward)

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class QorvDailyRewardSo;

    static engine::FireAndForget RegisterWhenServiceExists(QorvDailyRewardInvolved* self,
                                                           engine::Ref<engine::Component> ref,
                                                           uint64_t generation);
    static engine::FireAndForget UnRegisterWhenServiceExists(QorvDailyRewardInvolved* self,
                                                             engine::Ref<engine::Component> ref,
                                                             uint64_t generation);
    // The component behind `ref` while no later activation or deactivation has happened.
    static QorvDailyRewardInvolved* Current(const engine::Ref<engine::Component>& ref,
                                            uint64_t generation);

    bool _initialized = false;
    bool disabled = false;
    engine::Ref<QorvDailyRewardSo> _rewardSo;
    uint64_t generation_ = 0;
};
