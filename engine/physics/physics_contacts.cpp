// Trigger contacts: detection after each step's moves, the enter/stay/exit diff against the
// previous step, and buffered delivery (rules in physics_module.h). Contacts live in vectors
// sorted by pair that are reused from step to step, so a step allocates nothing once they have
// grown, and costs time in proportion to the triggers and what stands near them.
#include <algorithm>
#include <exception>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/object.h"
#include "engine/base/transform.h"
#include "engine/base/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// A component, once started, stays started: what was seen once need not be read again.
bool PhysicsModule::Started(Entry& e) {
    if (!e.started) e.started = e.collider->IsStarted();
    return e.started;
}

Rigidbody* PhysicsModule::BodyOf(int slot) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    if (e.body_links != links_) {
        e.body_links = links_;
        e.body = e.collider->attachedRigidbody();
    }
    return e.body;
}

namespace {
bool TakesContacts(const Component& c) {
    return c.IsAlive() && (c.typeInfo().callbacks & kCallsContacts);
}
}  // namespace

const PhysicsModule::Receivers& PhysicsModule::ReceiversOf(int slot) {
    Receivers& r = receivers_[static_cast<size_t>(slot)];
    const uint64_t now = Object::componentsStamp();
    if (r.stamp == now) return r;
    r.stamp = now;
    r.count = 0;
    for (const auto& c : entries_[static_cast<size_t>(slot)].collider->gameObject().components()) {
        if (!TakesContacts(*c)) continue;
        if (r.count == Receivers::kMax) {
            r.count = Receivers::kMax + 1;
            break;
        }
        r.list[r.count++] = c.get();
    }
    return r;
}

// With many contacts, each receiver and then its object miss the caches at delivery, both read
// in more than one of their cache lines (flags, the object's activity up its parents). The
// receivers of an event a few places ahead are fetched whole, and their objects once the
// receivers are in. A kept list is only read while it is current, so every receiver in it still
// exists.
void PhysicsModule::PrefetchReceivers(const Contact& contact, bool objects) const {
    const uint64_t now = Object::componentsStamp();
    for (const Side* side : {&contact.first, &contact.second}) {
        const Receivers& r = receivers_[static_cast<size_t>(side->slot)];
        if (r.stamp != now || r.count > Receivers::kMax) continue;
        for (uint32_t i = 0; i < r.count; ++i) {
            if (!objects) {
                const auto* receiver = reinterpret_cast<const char*>(r.list[i]);
                __builtin_prefetch(receiver);
                __builtin_prefetch(receiver + sizeof(Component) - 1);
                continue;
            }
            const auto* object = reinterpret_cast<const char*>(&r.list[i]->gameObject());
            for (size_t at = 0; at < sizeof(Object); at += 64)
                __builtin_prefetch(object + at);
            __builtin_prefetch(object + sizeof(Object) - 1);
        }
    }
}

uint64_t PhysicsModule::LinksNow() const {
    return 1 + Transform::parentingStamp() + Component::enabledStamp() + Rigidbody::madeStamp() +
           bodies_destroyed_;
}

bool PhysicsModule::IsCurrent(const Side& side) const {
    return side.slot >= 0 && static_cast<size_t>(side.slot) < entries_.size() &&
           entries_[static_cast<size_t>(side.slot)].registration == side.registration &&
           side.registration != 0;
}

size_t PhysicsModule::contactCount() const {
    return static_cast<size_t>(
        std::count_if(contacts_.begin(), contacts_.end(),
                      [&](const auto& c) { return IsCurrent(c.first) && IsCurrent(c.second); }));
}

void PhysicsModule::FindContacts() {
    found_.clear();
    for (int slot : triggers_) {
        Entry& trigger = entries_[static_cast<size_t>(slot)];
        if (!trigger.shape || !Started(trigger)) continue;
        candidates_.clear();
        grid_.Query(trigger.bounds, candidates_);
        for (int other_slot : candidates_) {
            if (other_slot == slot) continue;
            Entry& other = entries_[static_cast<size_t>(other_slot)];
            if (!other.collider || !other.shape || !Started(other)) continue;
            // Two triggers meet each other's queries; the older one reports the pair.
            if (other.trigger_index >= 0 && other.order < trigger.order) continue;
            Rigidbody* a = BodyOf(slot);
            Rigidbody* b = BodyOf(other_slot);
            if ((!a && !b) || a == b) continue;
            if (!shapes::Overlaps(*trigger.shape, *other.shape)) continue;
            const Side t{slot, trigger.registration};
            const Side o{other_slot, other.registration};
            if (trigger.order < other.order) {
                found_.push_back({{trigger.order, other.order}, t, o});
            } else {
                found_.push_back({{other.order, trigger.order}, o, t});
            }
        }
    }
    std::sort(found_.begin(), found_.end(),
              [](const Contact& a, const Contact& b) { return a.key < b.key; });
}

void PhysicsModule::DiffContacts() {
    events_.clear();
    auto same_sides = [](const Contact& a, const Contact& b) {
        return a.first.registration == b.first.registration &&
               a.second.registration == b.second.registration;
    };
    size_t i = 0;
    size_t j = 0;
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size() || (i < contacts_.size() && contacts_[i].key < found_[j].key)) {
            const Contact& gone = contacts_[i++];
            // A side disabled or destroyed since ended the contact silently.
            if (IsCurrent(gone.first) && IsCurrent(gone.second))
                events_.push_back({Phase::Exit, gone});
        } else if (i == contacts_.size() || found_[j].key < contacts_[i].key) {
            events_.push_back({Phase::Enter, found_[j++]});
        } else {
            const Phase phase = same_sides(contacts_[i], found_[j]) ? Phase::Stay : Phase::Enter;
            events_.push_back({phase, found_[j]});
            ++i;
            ++j;
        }
    }
    contacts_.swap(found_);
}

void PhysicsModule::OnPhysicsContacts() {
    Sync();
    links_ = LinksNow();
    FindContacts();
    DiffContacts();
    // events_ is not touched by anything the calls below may do (contact calls do not nest).
    const size_t count = events_.size();
    constexpr size_t kReceiversAhead = 6;
    constexpr size_t kObjectsAhead = 2;
    for (size_t i = 0; i < count; ++i) {
        if (i + kReceiversAhead < count)
            PrefetchReceivers(events_[i + kReceiversAhead].contact, false);
        if (i + kObjectsAhead < count) PrefetchReceivers(events_[i + kObjectsAhead].contact, true);
        const ContactEvent& event = events_[i];
        DeliverSide(event, event.contact.first, event.contact.second);
        DeliverSide(event, event.contact.second, event.contact.first);
    }
}

void PhysicsModule::DeliverSide(const ContactEvent& event, const Side& self, const Side& other) {
    auto still_current = [&] {
        return IsCurrent(event.contact.first) && IsCurrent(event.contact.second);
    };
    if (!still_current()) return;
    // Taken before the first call: components added by a call wait for the next delivery.
    const Receivers& receivers = ReceiversOf(self.slot);
    recipients_.clear();
    if (receivers.count <= Receivers::kMax) {
        recipients_.assign(receivers.list, receivers.list + receivers.count);
    } else {
        for (const auto& c :
             entries_[static_cast<size_t>(self.slot)].collider->gameObject().components())
            if (TakesContacts(*c)) recipients_.push_back(c.get());
    }
    for (size_t i = 0; i < recipients_.size(); ++i) {
        if (!still_current()) return;
        Component* target = recipients_[i];
        if (!target->IsAlive() || !target->IsStarted() || !target->isActiveAndEnabled()) continue;
        Collider& with = *entries_[static_cast<size_t>(other.slot)].collider;
        try {
            switch (event.phase) {
                case Phase::Enter: target->OnContactEnter(with); break;
                case Phase::Stay: target->OnContactStay(with); break;
                case Phase::Exit: target->OnContactExit(with); break;
            }
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

}  // namespace engine
