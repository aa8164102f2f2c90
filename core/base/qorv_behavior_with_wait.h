#pragma once
// Base of scene components that depend on a framework service: the engine's activation and
// deactivation calls become QorvOnEnable and QorvOnDisable, delivered only once start-up has
// finished (CoreStateSource reads LoadedAllSystems) and the service singleton T exists
// (T::HasInstance(); T derives from QorvSingleton<T>).
//
// - Activation: BehaviorDisabled is cleared. While the core is not loaded, then while the service
//   is missing, the flow waits 5 ms of scaled game time (resumed in the task phase, so at least
//   one frame; a time scale of 0 freezes it) and ends silently when the component counts as
//   disabled afterwards. Then QorvOnEnable() is called unless it is disabled. With the core
//   loaded and the service present that happens inside the activation call itself.
// - Deactivation: BehaviorDisabled is set. While the core is not loaded the flow waits the same
//   way and ends silently when the component was activated again meanwhile. Then, if the service
//   exists at that moment, QorvOnDisable() is called; there is no wait for the service.
// - Every activation and deactivation supersedes the flows started before it: a waiting flow
//   whose component has been activated or deactivated since it began, or destroyed, ends without
//   calling anything. So deactivating and re-activating within one wait step still gives one
//   QorvOnEnable, and nothing is ever called on a destroyed component.
// - An exception from QorvOnEnable or QorvOnDisable ends that flow and goes to the task
//   scheduler's unobserved-exception hook; nothing is retried.
// - IsDisabled() is BehaviorDisabled or the component's own enabled switch off.
// Subclasses overriding OnActivated / OnDeactivated call the base first. Main thread only.
#include <cstdint>

#include "core/base/core_state_source.h"
#include "engine/async/task.h"
#include "engine/async/task_waits.h"
#include "engine/base/component.h"
#include "engine/base/handle.h"

namespace Qorv::QorvCore::Scripts::Patterns {

template <class T>
class QorvBehaviorWithWait : public engine::Component {
public:
    static constexpr int kWaitStepMs = 5;

    QorvBehaviorWithWait() = default;
    // A copy starts with no flows and not disabled.
    QorvBehaviorWithWait(const QorvBehaviorWithWait& other) : engine::Component(other) {}

    bool IsDisabled() const { return BehaviorDisabled || !enabled(); }

    virtual void QorvOnEnable() = 0;
    virtual void QorvOnDisable() = 0;

protected:
    void OnActivated() override {
        BehaviorDisabled = false;
        ActivationFlow(this, engine::Ref<engine::Component>(this), ++generation_);
    }
    void OnDeactivated() override {
        BehaviorDisabled = true;
        DeactivationFlow(this, engine::Ref<engine::Component>(this), ++generation_);
    }

    bool BehaviorDisabled = false;

private:
    // The component behind `ref` while no later activation or deactivation has happened.
    static QorvBehaviorWithWait* Current(const engine::Ref<engine::Component>& ref,
                                         uint64_t generation) {
        auto* self = static_cast<QorvBehaviorWithWait*>(ref.get());
        return self && self->generation_ == generation ? self : nullptr;
    }

    static engine::FireAndForget ActivationFlow(QorvBehaviorWithWait* self,
                                                engine::Ref<engine::Component> ref,
                                                uint64_t generation) {
        while (!Core::CoreStateSource::IsLoadedAllSystems()) {
            co_await engine::Delay(kWaitStepMs);
            self = Current(ref, generation);
            if (!self || self->IsDisabled()) co_return;
        }
        while (!T::HasInstance()) {
            co_await engine::Delay(kWaitStepMs);
            self = Current(ref, generation);
            if (!self || self->IsDisabled()) co_return;
        }
        if (!self->IsDisabled()) self->QorvOnEnable();
    }

    static engine::FireAndForget DeactivationFlow(QorvBehaviorWithWait* self,
                                                  engine::Ref<engine::Component> ref,
                                                  uint64_t generation) {
        while (!Core::CoreStateSource::IsLoadedAllSystems()) {
            co_await engine::Delay(kWaitStepMs);
            self = Current(ref, generation);
            if (!self || !self->BehaviorDisabled) co_return;
        }
        if (T::HasInstance()) self->QorvOnDisable();
    }

    uint64_t generation_ = 0;
};

}  // namespace Qorv::QorvCore::Scripts::Patterns
