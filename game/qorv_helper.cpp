/*
 * Tests the current touch position against the UI and keeps the event and hits in world state for
 * later reading.
 */
#include "game/qorv_helper.h"

#include "engine/base/world.h"
#include "engine/ui/event_system.h"

QorvHelper::Statics& QorvHelper::State() {
    return engine::World::Current().Statics<Statics>();
}

bool QorvHelper::IsOverUi(PlayerInput& input) {
    Statics& state = State();
    // Reset before the early return, so hits from an earlier test are not taken for this one's.
    state._eventData = engine::PointerEventData{};
    state._results.clear();
    engine::EventSystem* events = engine::EventSystem::current();
    engine::InputAction* position = input.Player().TouchPosition();
    if (!events || !position) return false;
    state._eventData.position = position->ReadValue<glm::vec2>();
    events->RaycastAll(state._eventData, state._results);
    return !state._results.empty();
}
