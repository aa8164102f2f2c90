/*
 * Applies queued device events to the keyboard, mouse, touch and gamepad state once per frame.
 * OnInput first clears per-frame values, then applies events one at a time and lets the actions
 * run after each, so a short press is not lost between frames. Mouse and touch events also feed a
 * separate legacy mouse state and a list of pointer transitions.
 */
#include "engine/input/input_module.h"

#include <algorithm>

#include "engine/input/action_registry.h"

namespace engine {

// Returns true only when the state flips, so repeated downs keep the original down_frame and
// callers can skip their follow-up work.
bool ButtonControl::Set(bool down, int64_t frame) {
    if (pressed == down) return false;
    pressed = down;
    (down ? down_frame : up_frame) = frame;
    return true;
}

void InstallInputModule(World& world) {
    if (world.FindModule<InputModule>()) return;
    world.InstallModule(std::make_unique<InputModule>());
}

const ButtonControl& InputModule::legacyMouseButton(int button) const {
    // Out-of-range buttons read as never pressed. The object is static because a reference to it
    // is returned.
    static const ButtonControl kNone{};
    if (button < 0 || button >= kMouseButtonCount) return kNone;
    return legacy_buttons_[static_cast<size_t>(button)];
}

glm::vec2 InputModule::pointerPosition() const {
    return last_pointer_touch_ ? touchscreen_.primary_position_ : mouse_.position_;
}

void InputModule::OnInput() {
    BeginFrame();
    // Runs once before the events so that actions see the deltas return to zero even in a frame
    // with no input.
    detail::ActionRegistry::ProcessAll(*this);
    // Events queued by the calls below wait for the next frame.
    applying_.swap(queue_);
    // Callbacks may call Queue during this loop. They append to queue_, which the swap left empty,
    // so the batch being iterated is not disturbed.
    for (const InputEvent& e : applying_) {
        Apply(e);
        detail::ActionRegistry::ProcessAll(*this);
    }
    applying_.clear();
}

void InputModule::BeginFrame() {
    frame_ = InputFrame();
    transitions_.clear();
    mouse_.delta_ = glm::vec2(0.0f);
    mouse_.scroll_ = glm::vec2(0.0f);
    legacy_delta_ = glm::vec2(0.0f);
    auto& touches = touchscreen_.touches_;
    // Ended and canceled touches were kept through the previous frame so that it could see them;
    // they leave now, before the survivors are reset to Stationary.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) {
                                     return t.phase == TouchPhase::Ended ||
                                            t.phase == TouchPhase::Canceled;
                                 }),
                  touches.end());
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    touchscreen_.primary_delta_ = glm::vec2(0.0f);
    for (TouchSlot& slot : touchscreen_.slots_)
        slot.delta = glm::vec2(0.0f);
}

void InputModule::Apply(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::Key:
            if (e.code > 0 && e.code < kKeyCount)
                keyboard_.keys_[static_cast<size_t>(e.code)].Set(e.down, frame_);
            break;
        case Kind::MouseMove:
            mouse_.delta_ += e.value - mouse_.position_;
            mouse_.position_ = e.value;
            // Measured from the legacy position, which touches may have moved. With the mouse at x
            // 100 and a touch having left the legacy position at 300, a mouse move to 110 gives a
            // mouse delta of 10 but a legacy delta of -190.
            legacy_delta_ += e.value - legacy_position_;
            legacy_position_ = e.value;
            last_pointer_touch_ = false;
            break;
        case Kind::MouseButton: {
            if (e.code < 0 || e.code >= kMouseButtonCount) break;
            last_pointer_touch_ = false;
            // A repeated down or up stops here, so it adds no transition.
            if (!mouse_.buttons_[static_cast<size_t>(e.code)].Set(e.down, frame_)) break;
            legacy_buttons_[static_cast<size_t>(e.code)].Set(e.down, frame_);
            // Button codes 0, 1 and 2 become pointer ids -1, -2 and -3, which keeps them apart
            // from finger ids counted from zero.
            transitions_.push_back(
                {e.down ? PointerTransition::Kind::Down : PointerTransition::Kind::Up, -1 - e.code,
                 mouse_.position_});
            break;
        }
        case Kind::MouseScroll: mouse_.scroll_ += e.value; break;
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp:
        case Kind::TouchCancel: ApplyTouch(e); break;
        case Kind::GamepadButton:
            if (e.code >= 0 && e.code < kGamepadButtonCount)
                gamepad_.buttons_[static_cast<size_t>(e.code)].Set(e.down, frame_);
            break;
        case Kind::GamepadStick:
            if (e.code == 0 || e.code == 1) gamepad_.sticks_[static_cast<size_t>(e.code)] = e.value;
            break;
        case Kind::GamepadTrigger:
            if (e.code == 0 || e.code == 1)
                gamepad_.triggers_[static_cast<size_t>(e.code)] = std::clamp(e.value.x, 0.0f, 1.0f);
            break;
    }
}

void InputModule::ApplyTouch(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    auto& ts = touchscreen_;
    const int finger = e.code;
    // Finished touches stay listed until the next frame, so a finger that lifts and lands again
    // within one frame gets a second entry; the phase test picks the live one.
    auto it = std::find_if(ts.touches_.begin(), ts.touches_.end(), [&](const Touch& t) {
        return t.fingerId == finger && t.phase != TouchPhase::Ended &&
               t.phase != TouchPhase::Canceled;
    });
    const bool primary = ts.primary_finger_ && *ts.primary_finger_ == finger;
    last_pointer_touch_ = true;
    TouchSlot* slot = nullptr;
    for (TouchSlot& s : ts.slots_)
        if (s.finger && *s.finger == finger) slot = &s;

    // Deltas add up over the frame: moves from x 10 to 15 and then 18 leave a delta of 8. A touch
    // that began this frame stays Began, so its start is still visible afterwards.
    auto move_to = [&](Touch& t, glm::vec2 position) {
        const glm::vec2 delta = position - t.position;
        t.deltaPosition += delta;
        t.position = position;
        if (t.phase != TouchPhase::Began && delta != glm::vec2(0.0f)) t.phase = TouchPhase::Moved;
        if (slot) {
            slot->delta += position - slot->position;
            slot->position = position;
        }
        if (!primary) return;
        ts.primary_delta_ += delta;
        ts.primary_position_ = position;
        if (simulate_mouse_with_touches_) {
            legacy_delta_ += position - legacy_position_;
            legacy_position_ = position;
        }
    };

    if (e.kind == Kind::TouchDown) {
        if (it != ts.touches_.end()) {  // already down: a move
            move_to(*it, e.value);
            return;
        }
        // Must be worked out before the new touch is added, which would otherwise count itself. A
        // finger becomes primary only when no other is down; when the primary lifts, the remaining
        // fingers are not promoted.
        const bool any_down =
            std::any_of(ts.touches_.begin(), ts.touches_.end(), [](const Touch& t) {
                return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
            });
        Touch t;
        t.fingerId = finger;
        t.position = t.startPosition = e.value;
        t.phase = TouchPhase::Began;
        ts.touches_.push_back(t);
        transitions_.push_back({PointerTransition::Kind::Down, finger, e.value});
        // Takes the first free slot. With none free, the touch still lives in the touch list.
        for (TouchSlot& s : ts.slots_) {
            if (s.finger) continue;
            s.finger = finger;
            s.position = e.value;
            s.press.Set(true, frame_);
            break;
        }
        if (!any_down) {
            ts.primary_finger_ = finger;
            ts.primary_position_ = e.value;
            ts.primary_press_.Set(true, frame_);
            if (simulate_mouse_with_touches_) {
                legacy_delta_ += e.value - legacy_position_;
                legacy_position_ = e.value;
                legacy_buttons_[0].Set(true, frame_);
            }
        }
        return;
    }
    if (it == ts.touches_.end()) return;  // a finger that is not down
    if (e.kind == Kind::TouchMove) {
        move_to(*it, e.value);
        return;
    }
    const bool cancel = e.kind == Kind::TouchCancel;
    // The final movement is applied before the phase is set, since move_to may write Moved. A
    // cancel carries no position, so the touch ends where it last was.
    if (!cancel) move_to(*it, e.value);
    it->phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    transitions_.push_back({cancel ? PointerTransition::Kind::Cancel : PointerTransition::Kind::Up,
                            finger, it->position});
    if (slot) {
        slot->finger.reset();
        slot->press.Set(false, frame_);
    }
    if (primary) {
        ts.primary_finger_.reset();
        ts.primary_press_.Set(false, frame_);
        if (simulate_mouse_with_touches_) legacy_buttons_[0].Set(false, frame_);
    }
}

}  // namespace engine
