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

// One slot of the update queue. The handle lets the queue tell a destroyed behaviour from a live
// one: a destroyed behaviour counts as not enabled and is never called.
struct QorvUpdateEntry {
    IQorvBehaviorUpdate* behavior = nullptr;
    const IQorvBehavior* flags = nullptr;
    engine::Ref<engine::Component> component;
    bool* queued = nullptr;  // the behaviour's "has a slot" mark

    bool IsNone() const { return behavior == nullptr; }
    bool IsLive() const { return behavior != nullptr && static_cast<bool>(component); }
    bool IsEnabled() const { return IsLive() && (flags->UpdateFlags() & IQorvBehavior::Enabled); }
};

class QorvUpdateLoop : public ::Qorv::QorvCore::Scripts::Patterns::QorvSingleton<QorvUpdateLoop> {
    RW_COMPONENT("Qorv.QorvCore.Qorv.QorvCore.Scripts.QorvBehavior.QorvUpdateLoop")

    static constexpr int32_t kInitialSlots = 128;

    static void Add(QorvUpdateEntry entry);
    static void Remove();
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
        if (queued_) {
            // Deactivated and activated again before a compaction: the old slot is live again.
            QorvUpdateLoop::CancelRemove();
            return;
        }
        queued_ = true;
        T* self = static_cast<T*>(this);
        QorvUpdateLoop::Add({self, this, engine::Ref<engine::Component>(this), &queued_});
    }
    void OnDeactivated() override {
        flags_ = static_cast<UpdateType>(flags_ ^ Enabled);
        if (flags_ & Update) QorvUpdateLoop::Remove();
    }

private:
    UpdateType flags_ = None;
    bool queued_ = false;
};

// A behaviour that counts its updates; designers may place it to check the queue runs.
class QorvTestUpdate : public QorvBehavior<QorvTestUpdate>, public IQorvBehaviorUpdate {
    RW_COMPONENT("Qorv.QorvCore.Qorv.QorvCore.Scripts.QorvBehavior.QorvTestUpdate")
    int32_t i = 0;
    void QorvUpdate() override { ++i; }
    void Do() { ++i; }
};

}  // namespace Qorv::QorvCore::Qorv::QorvCore::Scripts::QorvBehavior
