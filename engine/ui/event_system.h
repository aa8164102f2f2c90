#pragma once
// The UI event system: pointer hit queries and pointer event dispatch.
//
// - current(): the first enabled event system on an active object (creation order); only it
//   dispatches. The created event systems are kept in a list, so asking costs no search.
// - IsPointerOverUI(pointerId): whether the pointer's position hits any UI raycast target
//   (engine/ui/ui_raycast.h). Pointer -1 (the default) is the current pointer whatever its
//   device: the primary touch when a touch was the last pointer used, otherwise the mouse, so a
//   touch that starts over a button counts as over UI. -2 and -3 are the mouse; a finger id is
//   that touch while it is listed this frame (false otherwise).
// - Dispatch, in its OnFrame (execution order -1000, so before ordinary OnFrame calls): the
//   frame's pointer transitions (engine/input/input_module.h) in order. A press sends
//   OnPointerDown to the handler above the topmost hit and remembers the click handler's object
//   there; the release sends OnPointerUp to the handler above the object hit at the press and,
//   when the click handler above the topmost hit at the release is that same object,
//   OnPointerClick. A cancelled touch sends neither.
//   Presses and releases in one frame, or frames apart, both count; right and middle mouse
//   buttons are not dispatched. A handler's exception is logged and dispatch goes on.
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/component.h"
#include "engine/base/handle.h"
#include "engine/input/input_module.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_dumpable.h"
#include "engine/ui/ui_raycast.h"

namespace engine {

class EventSystem final : public Component, public UiDumpable {
    RW_COMPONENT("Engine.UI.EventSystem")
    static constexpr int kExecutionOrder = -1000;

    static EventSystem* current();

    bool IsPointerOverUI(int pointer_id = kMousePointerId) const;
    std::vector<RaycastResult> RaycastAll(const glm::vec2& screen_point) const;
    // Clears `results` and fills it with the hits at the event's position.
    void RaycastAll(const PointerEventData& event, std::vector<RaycastResult>& results) const;

    void OnCreated() override;
    void OnFrame() override;
    void OnDeactivated() override { presses_.clear(); }
    void OnDestroyed() override;

    std::string_view DumpTypeName() const override { return "EventSystem"; }
    std::string DumpState() const override;

    EventSystem() = default;
    // A copy starts with no presses in flight.
    EventSystem(const EventSystem& other) : Component(other), UiDumpable(other) {}

private:
    struct Press {
        Ref<Object> hit;          // topmost object under the press
        Ref<Object> clickTarget;  // the click handler's object above it
        glm::vec2 position{0.0f};
    };
    void Dispatch(const PointerTransition& t);

    std::map<int, Press> presses_;
};

}  // namespace engine
