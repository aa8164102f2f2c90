#pragma once
// A UI hit test for the game's input: whether the current "TouchPosition" of an input lies over
// any UI raycast target (engine/ui/ui_raycast.h) of the current UI event system.
//
// IsOverUi builds a new pointer event at that position (kept as eventData()), raycasts every UI
// element into a new hit list (kept as results()) and is true when there is at least one hit.
// Without an event system, or with a disposed input, the test is false and both are left empty.
// The kept event and hits live in the current world.
#include <vector>

#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_raycast.h"
#include "game/player_input.h"

class QorvHelper {
public:
    static bool IsOverUi(PlayerInput& input);

    // The last pointer event and hit list IsOverUi built.
    static const engine::PointerEventData& eventData() { return State()._eventData; }
    static const std::vector<engine::RaycastResult>& results() { return State()._results; }

private:
    struct Statics {
        engine::PointerEventData _eventData;
        std::vector<engine::RaycastResult> _results;
    };
    static Statics& State();
};
