#pragma once
// Pointer events the event system (engine/ui/event_system.h) sends to UI components. A
// component receives one by implementing the handler interface; the event goes to the first
// object, from the hit object up through its ancestors, that has an enabled component of an
// active object implementing it (every such component on that object gets it).
#include <glm/vec2.hpp>

#include "engine/base/handle.h"
#include "engine/base/object.h"

namespace engine {

struct PointerEventData {
    // Finger id for touches; -1, -2, -3 for the left, right and middle mouse buttons.
    int pointerId = -1;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    // The object that received the press (its click handler's object), if any.
    Ref<Object> pointerPress;
    // The topmost object under the pointer at this event, if any.
    Ref<Object> pointerCurrentRaycast;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};

// A press and a release over the same handler object make a click.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};

}  // namespace engine
