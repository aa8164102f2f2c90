/*
 * Turns changes in bound controls into action callbacks, press flags and readable values. Enabling
 * an action puts its handle in a shared registry and flattens its bindings into sources; each
 * processing pass then re-reads those sources, compares them with the last values seen and hands a
 * change to the pass-through or driven rules. Those rules update the value and press state first
 * and raise callbacks through Fire last. Because a handler may disable or destroy the action, each
 * false result from Fire must end the work without touching members again.
 */
#include "engine/input/input_action.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/world.h"
#include "engine/input/action_registry.h"
#include "engine/input/devices.h"
#include "engine/input/input.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_map.h"
#include "engine/input/input_module.h"

namespace engine {
namespace detail {
namespace {

// Holds the handles of the enabled actions: Enable adds one, Disable and the destructor remove it.
// Actions are processed in the order they were enabled.
std::vector<std::shared_ptr<InputAction*>>& Registry() {
    static std::vector<std::shared_ptr<InputAction*>> registry;
    return registry;
}

}  // namespace

void ActionRegistry::Add(const std::shared_ptr<InputAction*>& action) {
    Registry().push_back(action);
}

// Matches on the pointer inside the handle, so it must run before the destructor sets that pointer
// to null.
void ActionRegistry::Remove(const InputAction* action) {
    auto& r = Registry();
    r.erase(std::remove_if(r.begin(), r.end(), [&](const auto& p) { return *p == action; }),
            r.end());
}

void ActionRegistry::ProcessAll(const InputModule& module) {
    // The actions as they are now (callbacks may add or remove some), in a buffer that keeps its
    // storage; a nested pass stacks above this one's.
    static std::vector<std::shared_ptr<InputAction*>> walk;
    // A handler can start another pass while this one runs. The inner pass appends its copies
    // after this one's and cuts the buffer back to its own base, leaving the outer range intact.
    const size_t base = walk.size();
    const auto& registry = Registry();
    walk.insert(walk.end(), registry.begin(), registry.end());
    const size_t end = walk.size();
    // Walks by index because a nested pass may reallocate the buffer. An action destroyed during
    // the pass leaves a null in its handle and is skipped; one disabled during the pass is still
    // visited, but ProcessInput returns at once. Actions enabled during the pass wait for the next
    // one.
    for (size_t i = base; i < end; ++i)
        if (InputAction* action = *walk[i]) action->ProcessInput(module);
    walk.resize(base);
}

size_t ActionRegistry::Count() {
    return Registry().size();
}

}  // namespace detail

// One independently read input of the action: a single control of a plain binding, or a whole
// composite with all its live parts.
struct InputAction::Source {
    int binding = -1;  // index in the map's bindings; the head for composites
    ControlRef control;
    struct Part {
        // The part keeps its own binding index so that its own processors run before the parts are
        // combined.
        CompositePart role;
        ControlRef control;
        int binding;
    };
    std::vector<Part> parts;  // composites only
    CompositeKind composite = CompositeKind::None;
    bool vector = false;
    // The value at the last pass, after the binding's processors but before the action's. A
    // difference from it is what counts as a change.
    glm::vec2 last{0.0f};
};

std::string_view ToString(InputActionType type) {
    switch (type) {
        case InputActionType::Value: return "Value";
        case InputActionType::Button: return "Button";
        case InputActionType::PassThrough: return "PassThrough";
    }
    return "";
}

std::string_view ToString(InputActionPhase phase) {
    switch (phase) {
        case InputActionPhase::Disabled: return "Disabled";
        case InputActionPhase::Waiting: return "Waiting";
        case InputActionPhase::Started: return "Started";
        case InputActionPhase::Performed: return "Performed";
        case InputActionPhase::Canceled: return "Canceled";
    }
    return "";
}

// The map is kept as a plain pointer and must outlive the action. The handle is shared with the
// registry and with running callbacks, so they can still ask whether the action exists after it is
// gone.
InputAction::InputAction(InputActionMap& map, std::string name, std::string id,
                         InputActionType type)
    : map_(&map),
      name_(std::move(name)),
      id_(std::move(id)),
      type_(type),
      self_(std::make_shared<InputAction*>(this)) {}

// Leaves the registry while the handle still points here, then nulls the handle so that code
// further up the stack sees the action is dead. Unlike Disable, it raises no canceled.
InputAction::~InputAction() {
    if (enabled_) detail::ActionRegistry::Remove(this);
    *self_ = nullptr;
    started_.Clear();
    performed_.Clear();
    canceled_.Clear();
}

void InputAction::SetDefinition(std::string expected_control_type, std::string processors,
                                std::string interactions, bool initial_state_check) {
    expected_control_type_ = std::move(expected_control_type);
    processors_text_ = std::move(processors);
    interactions_text_ = std::move(interactions);
    initial_state_check_ = initial_state_check;
    processors_.clear();
    interactions_.clear();
    ParseCallList(processors_text_, processors_);
    ParseCallList(interactions_text_, interactions_);
    // The action-wide rule; EffectivePress falls back to it when the driving binding has none.
    press_ = FindInteraction(interactions_);
}

std::string InputAction::fullName() const {
    return map_->name() + "/" + name_;
}

// The pointers lead into the map's own binding list, so they last only as long as that list is
// unchanged.
std::vector<const InputBinding*> InputAction::bindings() const {
    std::vector<const InputBinding*> out;
    for (int i : binding_indices_)
        out.push_back(&map_->bindings()[static_cast<size_t>(i)]);
    return out;
}

// The test for >= 0 keeps the -1 that means "no press yet" from ever matching a frame number.
bool InputAction::WasPressedThisFrame() const {
    return enabled_ && pressed_frame_ >= 0 && pressed_frame_ == InputFrame();
}
bool InputAction::WasReleasedThisFrame() const {
    return enabled_ && released_frame_ >= 0 && released_frame_ == InputFrame();
}

// For a composite this is the path of its head, not of the part that moved.
std::string_view InputAction::activeControl() const {
    if (!enabled_ || active_source_ < 0) return {};
    return map_->bindings()[static_cast<size_t>(sources_[active_source_].binding)].path;
}

void InputAction::Enable() {
    if (enabled_) return;
    enabled_ = true;
    phase_ = InputActionPhase::Waiting;
    detail::ActionRegistry::Add(self_);
    ResolveSources();
    // Decides how a control that is already held is seen. With a key reading 1, a starting value
    // of 0 makes the next pass find a change and act on it; a starting value of 1 makes the key
    // silent until it moves.
    const bool check_initial = type_ == InputActionType::Value || initial_state_check_;
    const std::vector<glm::vec2> now = Evaluate(Input::Module());
    for (size_t i = 0; i < sources_.size(); ++i)
        sources_[i].last = check_initial ? glm::vec2(0.0f) : now[i];
}

void InputAction::Disable() {
    if (!enabled_) return;
    // The phase and value are saved here because ResetState clears the value before the canceled
    // callback needs it.
    const bool in_progress = IsInProgress();
    const glm::vec2 value = value_;
    // Cleared before the callback, so a handler already sees the action as disabled.
    enabled_ = false;
    detail::ActionRegistry::Remove(this);
    ResetState();
    phase_ = InputActionPhase::Disabled;
    if (!in_progress) return;
    CallbackContext ctx;
    ctx.action_ = this;
    ctx.phase_ = InputActionPhase::Canceled;
    ctx.value_ = value;
    ctx.interaction_ = interactions_text_;
    ctx.time_ = World::HasCurrent() ? Time::unscaledTime() : 0.0;
    GuardedCall([&] { canceled_.Raise(ctx); });
}

// An action in progress is canceled first. If it is a Value action and its control is still held,
// the next pass starts it again.
void InputAction::Refresh() {
    if (!enabled_) return;
    Disable();
    Enable();
}

void InputAction::ResetState() {
    value_ = glm::vec2(0.0f);
    press_point_ = kDefaultPressPoint;
    active_source_ = -1;
    pressed_ = false;
    pressed_frame_ = released_frame_ = performed_frame_ = -1;
    hold_start_ = -1.0;
    hold_done_ = false;
}

// Builds the flat source list from the live bindings. A plain binding that resolves to two
// controls gives two sources with the same binding index; a composite with four keys gives one
// source with four parts.
void InputAction::ResolveSources() {
    sources_.clear();
    const auto& bindings = map_->bindings();
    for (int index : binding_indices_) {
        const InputBinding& b = bindings[static_cast<size_t>(index)];
        const detail::ResolvedBinding& r = map_->resolved(static_cast<size_t>(index));
        if (b.isPartOfComposite) continue;  // read through their head
        if (b.isComposite) {
            if (r.composite == CompositeKind::None) continue;
            Source s;
            s.binding = index;
            s.composite = r.composite;
            s.vector = r.composite == CompositeKind::Vector2D;
            // Parts are found by their head index across the whole map. Liveness is tested per
            // part, so a composite whose parts are all filtered out stays in the list and reads
            // from zeros.
            for (size_t j = 0; j < bindings.size(); ++j) {
                const detail::ResolvedBinding& part = map_->resolved(j);
                if (part.head != index || part.part == CompositePart::None) continue;
                if (!map_->IsBindingLive(static_cast<int>(j))) continue;
                for (const ControlRef& c : part.controls)
                    s.parts.push_back({part.part, c, static_cast<int>(j)});
            }
            sources_.push_back(std::move(s));
            continue;
        }
        if (!map_->IsBindingLive(index)) continue;
        for (const ControlRef& c : r.controls) {
            Source s;
            s.binding = index;
            s.control = c;
            s.vector = c.IsVector();
            sources_.push_back(std::move(s));
        }
    }
}

// Reads the current value of one source without changing any state, which lets ProcessInput call
// it just to look for movement.
glm::vec2 InputAction::EvaluateSource(const Source& s, const InputModule& module) const {
    const detail::ResolvedBinding& head = map_->resolved(static_cast<size_t>(s.binding));
    if (s.composite == CompositeKind::None)
        return ApplyProcessors(head.processors, module.Read(s.control), s.vector);

    // Indexed by the numeric value of CompositePart, so a role with a value of 7 or more would
    // need a larger array.
    float parts[7] = {0, 0, 0, 0, 0, 0, 0};
    for (const auto& p : s.parts) {
        const auto& part = map_->resolved(static_cast<size_t>(p.binding));
        float v = ApplyProcessors(part.processors, module.Read(p.control), false).x;
        float& slot = parts[static_cast<int>(p.role)];
        // Two keys bound to the same role do not add up: the stronger one counts. As slots start
        // at 0, negative readings are ignored.
        slot = std::max(slot, v);
    }
    auto part = [&](CompositePart role) { return parts[static_cast<int>(role)]; };
    glm::vec2 v(0.0f);
    if (s.composite == CompositeKind::Vector2D) {
        // With Up and Right both held, mode 0 gives about (0.71, 0.71), scaled to length 1, and
        // mode 1 gives (1, 1). Mode 2 keeps the analog amounts, so a part at 0.3 stays 0.3, where
        // the other modes turn it into 0.
        const bool digital = head.compositeMode != 2;
        auto digit = [&](CompositePart role) {
            float x = part(role);
            return digital ? (x >= kDefaultPressPoint ? 1.0f : 0.0f) : x;
        };
        v = {digit(CompositePart::Right) - digit(CompositePart::Left),
             digit(CompositePart::Up) - digit(CompositePart::Down)};
        const float len = glm::length(v);
        // Opposite keys cancel to a zero vector, which must not be divided by its length.
        if (head.compositeMode == 0 && len > 0.0f) v /= len;
    } else {
        v.x = part(CompositePart::Positive) - part(CompositePart::Negative);
    }
    return ApplyProcessors(head.processors, v, s.vector);
}

std::vector<glm::vec2> InputAction::Evaluate(const InputModule* module) const {
    std::vector<glm::vec2> values(sources_.size(), glm::vec2(0.0f));
    if (!module) return values;
    for (size_t i = 0; i < sources_.size(); ++i)
        values[i] = EvaluateSource(sources_[i], *module);
    return values;
}

// A rule on the source's binding wins over the action's own. With source -1 only the action's rule
// is considered; null means the plain rules for the action type apply.
const InteractionRule* InputAction::EffectivePress(int source) const {
    if (source >= 0) {
        const auto& r = map_->resolved(static_cast<size_t>(sources_[source].binding));
        if (r.press) return &*r.press;
    }
    return press_ ? &*press_ : nullptr;
}

void InputAction::ProcessInput(const InputModule& module) {
    if (!enabled_) return;
    // Most frames move no source: those need no buffers.
    const bool moved = std::any_of(sources_.begin(), sources_.end(), [&](const Source& s) {
        return EvaluateSource(s, module) != s.last;
    });
    if (!moved) {
        // A held button produces no changes, so a Hold can only come due here on such frames.
        CheckHold();
        return;
    }
    const std::vector<glm::vec2> values = Evaluate(&module);
    std::vector<int> changed;
    for (size_t i = 0; i < sources_.size(); ++i) {
        if (values[i] != sources_[i].last) changed.push_back(static_cast<int>(i));
        // Stored before any callback runs, so a nested pass started by a handler does not report
        // the same change twice.
        sources_[i].last = values[i];
    }
    if (!changed.empty()) {
        // A local copy keeps the handle itself alive if a handler destroys the action; self_ could
        // not be read after that.
        const std::shared_ptr<InputAction*> self = self_;
        if (type_ == InputActionType::PassThrough)
            ProcessPassThrough(values, changed);
        else
            ProcessDriven(values);
        if (*self == nullptr || !enabled_) return;
    }
    CheckHold();
}

// Returns true also when no hold is pending or its time has not come; false comes only from Fire.
bool InputAction::CheckHold() {
    if (hold_start_ < 0.0 || hold_done_) return true;
    const double now = World::HasCurrent() ? Time::unscaledTime() : 0.0;
    // The clock counts whole microseconds; half of one absorbs the float duration's rounding.
    constexpr double kHalfMicrosecond = 0.5e-6;
    // With a duration of 0.4, stored as a float slightly above 0.4, a press at 1.0 and a clock at
    // 1.4 would fall just short and wait another pass. The added half microsecond lets it complete
    // now.
    if (now - hold_start_ + kHalfMicrosecond < static_cast<double>(hold_duration_)) return true;
    // Set before the callback so that a nested pass cannot perform the same hold again.
    hold_done_ = true;
    return Fire(InputActionPhase::Performed, active_source_);
}

// Sets the phase before raising the event, so handlers that query the action see the new phase. A
// canceled action stays in Canceled until the caller puts it back to Waiting.
bool InputAction::Fire(InputActionPhase phase, int source) {
    const std::shared_ptr<InputAction*> self = self_;
    phase_ = phase;
    if (phase == InputActionPhase::Performed) performed_frame_ = InputFrame();
    CallbackContext ctx;
    ctx.action_ = this;
    ctx.phase_ = phase;
    ctx.value_ = value_;
    ctx.press_point_ = press_point_;
    // Copies: a handler may destroy the asset while later handlers still read the context.
    const std::string control =
        source >= 0 ? map_->bindings()[static_cast<size_t>(sources_[source].binding)].path : "";
    const std::string interaction = interactions_text_;
    ctx.control_ = control;
    ctx.interaction_ = interaction;
    ctx.time_ = World::HasCurrent() ? Time::unscaledTime() : 0.0;
    Callback* event = phase == InputActionPhase::Started     ? &started_
                      : phase == InputActionPhase::Performed ? &performed_
                                                             : &canceled_;
    GuardedCall([&] { event->Raise(ctx); });
    // The handle is tested first because enabled_ may only be read while the action still exists.
    return *self != nullptr && enabled_;
}

// Pressing and releasing use different thresholds, so a control hovering near the press point does
// not flicker. At a press point of 0.5, 0.6 presses, 0.45 stays pressed and 0.37 releases. Values
// in between leave both frame marks alone.
void InputAction::UpdatePressState(float actuation, float press_point) {
    const int64_t frame = InputFrame();
    if (!pressed_ && actuation >= press_point) {
        pressed_ = true;
        pressed_frame_ = frame;
    } else if (pressed_ && actuation <= press_point * kReleaseShareOfPressPoint) {
        pressed_ = false;
        released_frame_ = frame;
    }
}

// Raises performed once per changed source, in source order. The value and press state are shared
// by the sources, so after the loop they reflect the last one that changed.
void InputAction::ProcessPassThrough(const std::vector<glm::vec2>& values,
                                     const std::vector<int>& changed) {
    for (int i : changed) {
        value_ = ApplyProcessors(processors_, values[i], sources_[i].vector);
        active_source_ = i;
        const InteractionRule* rule = EffectivePress(i);
        press_point_ = rule ? rule->pressPoint : kDefaultPressPoint;
        UpdatePressState(glm::length(value_), press_point_);
        if (!Fire(InputActionPhase::Performed, i)) return;
    }
}

// Picks one driving source, updates value and press state from it, then raises callbacks by the
// first rule set that applies: Hold, Press, Button, or Value.
void InputAction::ProcessDriven(const std::vector<glm::vec2>& values) {
    // The most actuated source drives; a tie keeps the one already driving.
    std::vector<glm::vec2> processed(values.size());
    std::vector<float> magnitude(values.size());
    float best = 0.0f;
    for (size_t i = 0; i < values.size(); ++i) {
        processed[i] = ApplyProcessors(processors_, values[i], sources_[i].vector);
        magnitude[i] = sources_[i].vector ? glm::length(processed[i]) : std::fabs(processed[i].x);
        best = std::max(best, magnitude[i]);
    }
    int driver = -1;
    if (best > 0.0f) {
        // Comparing floats for equality works here because best is a copy of one of the
        // magnitudes.
        if (active_source_ >= 0 && magnitude[active_source_] == best) {
            driver = active_source_;
        } else {
            for (size_t i = 0; i < values.size() && driver < 0; ++i)
                if (magnitude[i] == best) driver = static_cast<int>(i);
        }
    }
    // On release nothing is actuated and driver is -1. The previous driver then supplies the press
    // rule and the reported control path, so this must be read before active_source_ is
    // overwritten below.
    const int press_source = driver >= 0 ? driver : active_source_;
    const InteractionRule* rule = EffectivePress(press_source);
    const glm::vec2 previous = value_;
    value_ = driver >= 0 ? processed[driver] : glm::vec2(0.0f);
    active_source_ = driver;
    press_point_ = rule ? rule->pressPoint : kDefaultPressPoint;
    const bool was_pressed = pressed_;
    UpdatePressState(best, press_point_);
    const bool pressed_now = !was_pressed && pressed_;
    const bool released_now = was_pressed && !pressed_;
    const bool at_rest = value_ == glm::vec2(0.0f);

    if (rule && rule->kind == InteractionKind::Hold) {
        if (pressed_now) {
            hold_start_ = World::HasCurrent() ? Time::unscaledTime() : 0.0;
            // Taken from the rule before Fire, along with the start time, so the hold is fully set
            // up when the started handlers run.
            hold_duration_ = rule->duration;
            hold_done_ = false;
            if (!Fire(InputActionPhase::Started, driver)) return;
            // Lets a hold with duration 0 perform right after started.
            CheckHold();
        } else if (released_now) {
            // Ends the hold before the callback, so no later check can perform it.
            hold_start_ = -1.0;
            hold_done_ = false;
            if (!Fire(InputActionPhase::Canceled, press_source)) return;
            phase_ = InputActionPhase::Waiting;
        }
        return;
    }
    if (rule) {
        // Copied so that the rule need not be read again after a handler has run.
        const int behavior = rule->behavior;
        if (pressed_now) {
            if (!Fire(InputActionPhase::Started, driver)) return;
            if (behavior != 1 && !Fire(InputActionPhase::Performed, driver)) return;
        } else if (released_now) {
            if (!Fire(behavior == 0 ? InputActionPhase::Canceled : InputActionPhase::Performed,
                      press_source))
                return;
            phase_ = InputActionPhase::Waiting;
        }
        return;
    }
    if (type_ == InputActionType::Button) {
        if (pressed_now) {
            // A trigger moving from 0 to 0.3 and then 0.6 has already raised started at 0.3, so
            // only performed follows. A jump straight to 1 raises both here.
            if (phase_ == InputActionPhase::Waiting && !Fire(InputActionPhase::Started, driver))
                return;
            if (!Fire(InputActionPhase::Performed, driver)) return;
        } else if (released_now || (at_rest && phase_ == InputActionPhase::Started)) {
            if (!Fire(InputActionPhase::Canceled, press_source)) return;
            phase_ = InputActionPhase::Waiting;
        } else if (!at_rest && phase_ == InputActionPhase::Waiting) {
            Fire(InputActionPhase::Started, driver);
        }
        return;
    }
    // Value.
    if (value_ == previous) return;
    if (at_rest) {
        if (phase_ != InputActionPhase::Waiting) {
            if (!Fire(InputActionPhase::Canceled, press_source)) return;
            phase_ = InputActionPhase::Waiting;
        }
        return;
    }
    // A stick going from 0 to (0.5, 0) raises started and performed. Moving on to (0.7, 0) raises
    // performed alone, since the phase stays Performed until the value returns to zero.
    if (phase_ == InputActionPhase::Waiting && !Fire(InputActionPhase::Started, driver)) return;
    Fire(InputActionPhase::Performed, driver);
}

}  // namespace engine
