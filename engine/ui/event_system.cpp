/*
 * Turns the input module's pointer transitions into down, up and click calls on UI components, and
 * answers whether a pointer is over the UI. OnFrame passes each transition to Dispatch, which
 * raycasts at its position and climbs from the topmost hit to an object with a suitable handler.
 * Presses are kept per pointer id between the down and its release, so the two may arrive in
 * different frames.
 */
#include "engine/ui/event_system.h"

#include "engine/base/transform.h"
#include "engine/base/world.h"
#include "engine/input/input.h"
#include "engine/ui/created_list.h"

namespace engine {
namespace {

// The first object from `start` up whose enabled components implement H, and those handlers.
template <class H>
Object* FindHandlerObject(Object* start) {
    // The climb stops at the nearest object with an enabled handler, so a press on a button's
    // label reaches the button. A null start gives null, which SendTo ignores.
    for (Object* o = start; o;) {
        for (const auto& c : o->components())
            if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
        Transform* parent = o->transform().parent();
        o = parent ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

template <class H, class F>
void SendTo(Object* o, F&& call) {
    if (!o) return;
    // Handlers are gathered as Refs before the first call, because a call may destroy components
    // or change the list being walked. Liveness is checked again before each call but the enabled
    // state is not, so a handler disabled by an earlier one is still called.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : o->components())
        if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
            handlers.emplace_back(c.get());
    for (const auto& h : handlers)
        if (Component* c = h.get()) GuardedCall([&] { call(*dynamic_cast<H*>(c)); });
}

}  // namespace

EventSystem* EventSystem::current() {
    if (!World::HasCurrent()) return nullptr;
    return CreatedList<EventSystem>::Current().FindIf(
        [](const EventSystem& e) { return e.isActiveAndEnabled(); });
}

void EventSystem::OnCreated() {
    CreatedList<EventSystem>::Current().Add(*this);
}

void EventSystem::OnDestroyed() {
    CreatedList<EventSystem>::Current().Remove(*this);
}

std::vector<RaycastResult> EventSystem::RaycastAll(const glm::vec2& screen_point) const {
    return RaycastUi(screen_point);
}

void EventSystem::RaycastAll(const PointerEventData& event,
                             std::vector<RaycastResult>& results) const {
    results = RaycastUi(event.position);
}

bool EventSystem::IsPointerOverUI(int pointer_id) const {
    const InputModule* input = Input::Module();
    if (!input) return false;
    glm::vec2 position;
    if (pointer_id == kMousePointerId) {
        position = input->pointerPosition();
    } else if (pointer_id < 0) {
        position = input->mouse().position();
    } else if (const Touch* t = input->touchscreen().FindTouch(pointer_id)) {
        position = t->position;
    } else {
        return false;
    }
    return !RaycastUi(position).empty();
}

void EventSystem::OnFrame() {
    // With several event systems enabled, this keeps each transition from being dispatched more
    // than once.
    if (current() != this) return;
    const InputModule* input = Input::Module();
    if (!input) return;
    // Handlers may inject input or destroy objects; walk a copy.
    const std::vector<PointerTransition> transitions = input->pointerTransitions();
    for (const PointerTransition& t : transitions) {
        if (t.pointerId < kMousePointerId) continue;  // right and middle mouse buttons
        Dispatch(t);
    }
}

void EventSystem::Dispatch(const PointerTransition& t) {
    const std::vector<RaycastResult> hits = RaycastUi(t.position);
    Object* top = hits.empty() ? nullptr : hits.front().gameObject.get();
    PointerEventData data;
    data.pointerId = t.pointerId;
    data.position = t.position;
    data.pointerCurrentRaycast = top;

    if (t.kind == PointerTransition::Kind::Down) {
        Press press;
        press.position = t.position;
        press.hit = top;
        press.clickTarget = FindHandlerObject<IPointerClickHandler>(top);
        // A second down with the same id replaces the unfinished press.
        presses_[t.pointerId] = press;
        data.pressPosition = t.position;
        data.pointerPress = press.clickTarget;
        SendTo<IPointerDownHandler>(FindHandlerObject<IPointerDownHandler>(top),
                                    [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        return;
    }
    auto it = presses_.find(t.pointerId);
    // A release without a remembered press, for example after deactivation cleared them, sends
    // nothing.
    if (it == presses_.end()) return;
    // Copied and erased before any handler runs, since a handler that deactivates this system
    // clears the map. Erasing ahead of the cancel check also drops a cancelled press.
    const Press press = it->second;
    presses_.erase(it);
    if (t.kind == PointerTransition::Kind::Cancel) return;
    data.pressPosition = press.position;
    data.pointerPress = press.clickTarget;
    // The up event follows the object that was pressed, even if the pointer has since moved off
    // it.
    SendTo<IPointerUpHandler>(FindHandlerObject<IPointerUpHandler>(press.hit.get()),
                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    Object* release_target = FindHandlerObject<IPointerClickHandler>(top);
    // Compares handler objects, not raw hits: pressing a button's label and releasing on its
    // background still clicks. The null check keeps two misses from counting as a match.
    if (release_target && press.clickTarget.get() == release_target)
        SendTo<IPointerClickHandler>(release_target,
                                     [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
}

std::string EventSystem::DumpState() const {
    return std::string("current=") + ui_format::Flag(current() == this);
}

}  // namespace engine
