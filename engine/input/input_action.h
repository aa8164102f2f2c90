#pragma once
// Actions: named inputs (a button press, a value such as a stick or a touch position) bound to
// device controls through the bindings of their map.
//
// Phases and callbacks (raised in the frame's input phase, while the module processes events in
// the order they were queued):
// - Button: started and performed when a control is pressed (actuation reaches the press point
//   0.5), canceled when it is released (falls to 0.375) or drops back to rest; an actuation that
//   rests below the press point gives started, then canceled.
// - Value: started and performed when the value leaves its default (zero), performed on every
//   further change, canceled when it returns to zero.
// - PassThrough: performed on every change of any bound control, with that control's value;
//   no started or canceled.
// - A Press interaction replaces the Button/Value rules: behavior 0 gives started and performed
//   on press and canceled on release; 1 gives started on press and performed on release; 2 gives
//   started and performed on press and performed again on release.
// - A Hold interaction does too: started on press; performed once the control has stayed
//   pressed for its duration (unscaled seconds, checked at every input phase and after every
//   event, so the hold completes in the first input phase at or past the time; a duration of 0
//   performs with the press); canceled on release, whether or not the hold completed.
// Several bindings on a Button or Value action: the most actuated control drives it (ties keep
// the control already driving). Pass-through actions take every change.
//
// Per-frame flags: WasPressedThisFrame / WasReleasedThisFrame report the press-point crossings
// processed in this frame's input phase, whatever the phases and interactions do; a press and
// a release queued between two frames are both reported in the next frame.
//
// Enable/Disable: a disabled action reports no presses or releases, is not pressed and reads
// zero. Enabling starts from the controls' state at that moment: a key already held does not
// count as a press, unless the action is a Value action or has initialStateCheck, in which case
// the next input phase acts on the current state. Disabling an action in progress raises
// canceled. Handlers may enable, disable or destroy actions and their asset; processing of a
// destroyed or disabled action stops at once.
//
// Values: ReadValue<glm::vec2>() gives (x, y); ReadValue<float>() gives x (the whole value of a
// button or axis); ReadValue<bool>() whether the actuation is at or past the press point.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/base/event.h"
#include "engine/input/input_binding.h"

namespace engine {

class InputActionMap;
class InputModule;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

std::string_view ToString(InputActionType type);
std::string_view ToString(InputActionPhase phase);

class InputAction {
public:
    class CallbackContext {
    public:
        InputAction& action() const { return *action_; }
        InputActionPhase phase() const { return phase_; }
        bool started() const { return phase_ == InputActionPhase::Started; }
        bool performed() const { return phase_ == InputActionPhase::Performed; }
        bool canceled() const { return phase_ == InputActionPhase::Canceled; }
        // The path of the binding that drove this callback ("" when none, e.g. on disable).
        std::string_view control() const { return control_; }
        // The interaction text in effect ("" when none).
        std::string_view interaction() const { return interaction_; }
        // Unscaled seconds since start at the moment of the callback.
        double time() const { return time_; }
        template <class T>
        T ReadValue() const {
            return InputAction::Convert<T>(value_, press_point_);
        }

    private:
        friend class InputAction;
        InputAction* action_ = nullptr;
        InputActionPhase phase_ = InputActionPhase::Waiting;
        glm::vec2 value_{0.0f};
        float press_point_ = kDefaultPressPoint;
        std::string_view control_;
        std::string_view interaction_;
        double time_ = 0.0;
    };
    using Callback = Event<CallbackContext&>;

    InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionType type() const { return type_; }
    const std::string& expectedControlType() const { return expected_control_type_; }
    const std::string& processors() const { return processors_text_; }
    const std::string& interactions() const { return interactions_text_; }
    bool initialStateCheck() const { return initial_state_check_; }
    // "Map/Action".
    std::string fullName() const;
    // The bindings of this action, in map order (composite parts included).
    std::vector<const InputBinding*> bindings() const;

    void Enable();
    void Disable();
    bool enabled() const { return enabled_; }
    InputActionPhase phase() const { return phase_; }
    bool IsInProgress() const {
        return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    }

    bool IsPressed() const { return enabled_ && pressed_; }
    bool WasPressedThisFrame() const;
    bool WasReleasedThisFrame() const;

    template <class T>
    T ReadValue() const {
        return Convert<T>(enabled_ ? value_ : glm::vec2(0.0f), press_point_);
    }
    // The path of the binding driving the action ("" when none).
    std::string_view activeControl() const;

    Callback& started() { return started_; }
    Callback& performed() { return performed_; }
    Callback& canceled() { return canceled_; }

    // --- used by the map and the input module --------------------------------------------
    void SetDefinition(std::string expected_control_type, std::string processors,
                       std::string interactions, bool initial_state_check);
    void AddBindingIndex(int index) { binding_indices_.push_back(index); }
    // Re-reads the bound controls and raises what changed.
    void ProcessInput(const InputModule& module);
    // Re-resolves the live bindings (after a binding mask or device filter change).
    void Refresh();

private:
    struct Source;

    template <class T>
    static T Convert(const glm::vec2& v, float press_point) {
        if constexpr (std::is_same_v<T, glm::vec2>) {
            return v;
        } else if constexpr (std::is_same_v<T, float>) {
            return v.x;
        } else if constexpr (std::is_same_v<T, bool>) {
            return glm::length(v) >= press_point;
        } else {
            static_assert(std::is_same_v<T, glm::vec2>, "ReadValue supports vec2, float, bool");
            return T{};
        }
    }

    void ResolveSources();
    std::vector<glm::vec2> Evaluate(const InputModule* module) const;
    glm::vec2 EvaluateSource(const Source& s, const InputModule& module) const;
    const InteractionRule* EffectivePress(int source) const;
    // Raises one callback; false when the action died or was disabled by a handler.
    bool Fire(InputActionPhase phase, int source);
    void UpdatePressState(float actuation, float press_point);
    void ProcessPassThrough(const std::vector<glm::vec2>& values, const std::vector<int>& changed);
    void ProcessDriven(const std::vector<glm::vec2>& values);
    // Performs a Hold whose time has come; false when the action died or was disabled.
    bool CheckHold();
    void ResetState();

    InputActionMap* map_;
    std::string name_;
    std::string id_;
    InputActionType type_;
    std::string expected_control_type_;
    std::string processors_text_;
    std::string interactions_text_;
    bool initial_state_check_ = false;
    std::vector<NamedCall> processors_;
    std::vector<NamedCall> interactions_;
    std::optional<InteractionRule> press_;
    std::vector<int> binding_indices_;

    std::vector<Source> sources_;
    bool enabled_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    glm::vec2 value_{0.0f};
    float press_point_ = kDefaultPressPoint;
    int active_source_ = -1;
    bool pressed_ = false;
    int64_t pressed_frame_ = -1;
    int64_t released_frame_ = -1;
    int64_t performed_frame_ = -1;
    // A Hold in progress: the unscaled time of its press (< 0: none), its duration, and whether
    // it has performed.
    double hold_start_ = -1.0;
    float hold_duration_ = 0.0f;
    bool hold_done_ = false;
    // Reset in the destructor so processing notices a handler destroyed the action.
    std::shared_ptr<InputAction*> self_;

    Callback started_;
    Callback performed_;
    Callback canceled_;
};

}  // namespace engine
