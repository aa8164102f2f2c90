#pragma once
// Behaviours whose per-frame update runs from the framework's own queue (QorvUpdateLoop)
// instead of the engine's per-frame call. A class implementing IQorvBehaviorUpdate joins the
// queue on activation and is marked for removal on deactivation.
#include <cstdint>

#include "core/base/qorv_singleton.h"
#include "engine/async/task.h"

namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvBehavior {

class IQorvBehavior {
public:
    enum UpdateType : int32_t {
        None = 0,
        Enabled = 1,
        Update = 2,
        LateFrame = 4,    // declared, never set or served
        PhysicsStep = 8,  // declared, never set or served
    };
    virtual ~IQorvBehavior() = default;
    virtual UpdateType UpdateFlags() const = 0;
};

class IQorvBehaviorUpdate {
public:
    virtual ~IQorvBehaviorUpdate() = default;
    virtual void QorvUpdate() = 0;
};

class IQorvBehaviorPhysicsStep {
public:
    virtual ~IQorvBehaviorPhysicsStep() = default;
    virtual void QorvPhysicsStep() = 0;
};

class IQorvBehaviorLateFrame {
public:
    virtual ~IQorvBehaviorLateFrame() = default;
    virtual void QorvLateFrame() = 0;
};

class QorvUpdateLoop;

// One slot of the update queue. A behaviour knows the slot it holds (`slot`, kept up to date as
// the compaction moves entries) and empties it when it is destroyed, so a slot that is not none
// always holds a behaviour that still exists.
struct QorvUpdateEntry {
    IQorvBehaviorUpdate* behavior = nullptr;
    const IQorvBehavior* flags = nullptr;
    engine::Component* component = nullptr;
    int32_t* slot = nullptr;  // the behaviour's own record of this slot's index

    bool IsNone() const { return behavior == nullptr; }
    bool IsEnabled() const { return !IsNone() && (flags->UpdateFlags() & IQorvBehavior::Enabled); }
};

class QorvUpdateLoop : public ::Qorv::QorvCore::Scripts::Patterns::QorvSingleton<QorvUpdateLoop> {
    RW_COMPONENT("Qorv.QorvCore.Qorv.QorvCore.Scripts.QorvBehavior.QorvUpdateLoop")

    static constexpr int32_t kInitialSlots = 128;

    static void Add(QorvUpdateEntry entry);
    static void Remove();
    // Empties a destroyed behaviour's slot; the compaction then drops it like a disabled one.
    static void Forget(int32_t slot);
    static void QueueCopyToBiggerArrayIfNeed();
    static void UpdateAll(int32_t index, int32_t count);
    static void PrepareQueue();

    // Test views of the static queue.
    static const std::vector<QorvUpdateEntry>& UpdateQueue();
    static int32_t CountInUpdateQueue();
    static int32_t CountInUpdateQueueForRemove();
    // Cancels one pending removal for a behaviour re-activated while its slot still stands.
    static void CancelRemove();

protected:
    void OnCreated() override;

private:
    static engine::FireAndForget Loop();
};

template <class T>
class QorvBehavior : public engine::Component, public IQorvBehavior {
public:
    QorvBehavior() = default;
    // A copy has its own (empty) place in the queue.
    QorvBehavior(const QorvBehavior& other) : engine::Component(other), IQorvBehavior(other) {}

    UpdateType UpdateFlags() const override { return flags_; }

protected:
    void OnActivated() override {
        flags_ = static_cast<UpdateType>(flags_ | Enabled);
        if constexpr (std::is_base_of_v<IQorvBehaviorUpdate, T>)
            flags_ = static_cast<UpdateType>(flags_ | Update);
        if (!(flags_ & Update)) return;
        if (queue_slot_ >= 0) {
            // Deactivated and activated again before a compaction: the old slot is live again.
            QorvUpdateLoop::CancelRemove();
            return;
        }
        T* self = static_cast<T*>(this);
        QorvUpdateLoop::Add({self, this, this, &queue_slot_});
    }
    void OnDeactivated() override {
        flags_ = static_cast<UpdateType>(flags_ ^ Enabled);
        if (flags_ & Update) QorvUpdateLoop::Remove();
    }
    // Final so that no derived class can skip emptying the slot; derived classes override
    // OnBehaviorDestroyed instead.
    void OnDestroyed() final {
        if (queue_slot_ >= 0) QorvUpdateLoop::Forget(queue_slot_);
        queue_slot_ = -1;
        OnBehaviorDestroyed();
    }
    virtual void OnBehaviorDestroyed() {}

private:
    UpdateType flags_ = None;
    int32_t queue_slot_ = -1;  // the queue slot this behaviour holds, -1 for none
};

// A behaviour that counts its updates; designers may place it to check the queue runs.
class QorvTestUpdate : public QorvBehavior<QorvTestUpdate>, public IQorvBehaviorUpdate {
    RW_COMPONENT("Qorv.QorvCore.Qorv.QorvCore.Scripts.QorvBehavior.QorvTestUpdate")
    int32_t i = 0;
    void QorvUpdate() override { ++i; }
    void Do() { ++i; }
};

}  // namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvBehavior
