// Trigger contacts: detection after each step's moves, the enter/stay/exit diff against the
// previous step, and buffered delivery (rules in physics_module.h).
#include <algorithm>
#include <vector>

#include "engine/base/object.h"
#include "engine/base/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// Caches the attached body per slot for the current step, since the lookup may walk up the
// hierarchy and one collider can be in many pairs. The cached value counts only while body_step
// equals step_, so step_ has to advance before detection starts.
Rigidbody* PhysicsModule::BodyOf(int slot) {
    Entry& e = entries_[slot];
    if (e.body_step != step_) {
        e.body_step = step_;
        e.body = e.collider->attachedRigidbody();
    }
    return e.body;
}

// Each started trigger queries the grid with its bounds, and the cheap checks run before the exact
// shape test. Only triggers start a search, so a pair of two plain colliders is never considered.
std::map<PhysicsModule::ContactKey, PhysicsModule::Contact> PhysicsModule::FindContacts() {
    std::map<ContactKey, Contact> found;
    std::vector<int> nearby;
    for (int slot = 0; slot < static_cast<int>(entries_.size()); ++slot) {
        const Entry& trigger = entries_[slot];
        if (!trigger.collider || !trigger.shape || !trigger.collider->isTrigger() ||
            !trigger.collider->IsStarted())
            continue;
        nearby.clear();
        grid_.Query(trigger.bounds, nearby);
        for (int other_slot : nearby) {
            if (other_slot == slot) continue;
            const Entry& other = entries_[other_slot];
            if (!other.collider || !other.shape || !other.collider->IsStarted()) continue;
            // The key holds the lower creation order first, so a pair has one key whichever side
            // finds it: orders 7 and 3 give {3, 7}. Two triggers close together find each other
            // twice, and the lookup below drops a pair already recorded.
            const bool trigger_first = trigger.order < other.order;
            const ContactKey key = trigger_first ? ContactKey{trigger.order, other.order}
                                                 : ContactKey{other.order, trigger.order};
            if (found.count(key)) continue;
            Rigidbody* a = BodyOf(slot);
            Rigidbody* b = BodyOf(other_slot);
            // A contact needs at least one body, and two colliders of the same body don't contact
            // each other.
            if ((!a && !b) || a == b) continue;
            if (!shapes::Overlaps(*trigger.shape, *other.shape)) continue;
            Ref<Collider> t(trigger.collider);
            Ref<Collider> o(other.collider);
            found.emplace(key, trigger_first ? Contact{t, o} : Contact{o, t});
        }
    }
    return found;
}

void PhysicsModule::OnPhysicsContacts() {
    Sync();
    ++step_;
    std::map<ContactKey, Contact> current = FindContacts();

    std::vector<ContactEvent> events;
    auto old_it = contacts_.begin();
    auto new_it = current.begin();
    // Walks both maps in key order: a key only in the old one is an exit, only in the new one an
    // enter, in both a stay. With old {1,2}, {3,5} and new {1,2}, {2,4} the events are stay {1,2},
    // enter {2,4}, exit {3,5}.
    while (old_it != contacts_.end() || new_it != current.end()) {
        if (new_it == current.end() ||
            (old_it != contacts_.end() && old_it->first < new_it->first)) {
            events.push_back(
                {Phase::Exit, old_it->first, old_it->second.first, old_it->second.second});
            ++old_it;
        } else if (old_it == contacts_.end() || new_it->first < old_it->first) {
            events.push_back(
                {Phase::Enter, new_it->first, new_it->second.first, new_it->second.second});
            ++new_it;
        } else {
            events.push_back(
                {Phase::Stay, new_it->first, new_it->second.first, new_it->second.second});
            ++old_it;
            ++new_it;
        }
    }
    // Stored before delivery, because StillCurrent checks enters and stays against contacts_, and
    // removing a collider in a callback erases its pairs there.
    contacts_ = std::move(current);
    Deliver(events);
}

bool PhysicsModule::StillCurrent(const ContactEvent& event) const {
    const Collider* a = event.first.get();
    const Collider* b = event.second.get();
    if (!a || !b || a->module_ != this || b->module_ != this) return false;
    // An ended pair is no longer in contacts_, so for an exit only the registration of both
    // colliders counts.
    if (event.phase == Phase::Exit) return true;
    auto it = contacts_.find(event.key);
    return it != contacts_.end() && it->second.first == event.first &&
           it->second.second == event.second;
}

void PhysicsModule::Deliver(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& event : events) {
        DeliverSide(event, event.first, event.second);
        DeliverSide(event, event.second, event.first);
    }
}

void PhysicsModule::DeliverSide(const ContactEvent& event, const Ref<Collider>& self,
                                const Ref<Collider>& other) {
    if (!StillCurrent(event)) return;
    // Works on a snapshot, since a callback may add or destroy components. The checks are repeated
    // for each target because an earlier one may have ended the contact or disabled the next.
    std::vector<Ref<Component>> targets;
    for (const auto& c : self->gameObject().components())
        if (c->IsAlive()) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        if (!StillCurrent(event)) return;
        Component* target = ref.get();
        if (!target || !target->IsStarted() || !target->isActiveAndEnabled()) continue;
        Collider& with = *other.get();
        GuardedCall([&] {
            switch (event.phase) {
                case Phase::Enter: target->OnContactEnter(with); break;
                case Phase::Stay: target->OnContactStay(with); break;
                case Phase::Exit: target->OnContactExit(with); break;
            }
        });
    }
}

}  // namespace engine
