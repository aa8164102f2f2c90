/*
 * Binds designer listeners to operations when they are added and calls them when the event is
 * raised. Each listener becomes an immutable shared record of its spec, the operation found and
 * the argument ready to pass. Copies of an event share these records, so a change replaces the
 * record instead of editing it. A record without an operation stays in the list but is passed over
 * by every raise.
 */
#include "engine/events/designer_event.h"

#include "engine/base/log.h"
#include "engine/base/world.h"

namespace engine {

std::string DesignerEventBase::TryAddDesignerListener(DesignerListener listener) {
    auto bound = std::make_shared<Bound>();
    bound->spec = std::move(listener);
    // The parameter has been moved from, so everything below reads the stored spec.
    const DesignerListener& spec = bound->spec;
    std::string error;
    EngineObject* target = spec.target.get();
    if (!target) {
        error = "listener '" + spec.operation + "' has no target";
    } else if (auto op = BindableOps::Find(*target, spec.operation); !op) {
        error = BindableOps::TypeNameOf(*target) + " '" + target->name() +
                "' has no bindable operation '" + spec.operation + "'";
    } else {
        switch (spec.mode) {
            case ListenerArgMode::None:
                if (op->parameter != ArgKind::None)
                    error = "operation '" + spec.operation + "' takes a " +
                            std::string(ToString(op->parameter)) + " but the listener gives none";
                break;
            case ListenerArgMode::Static: {
                // Conversion happens once, here; the raise passes the converted argument, while
                // spec.value keeps the value as it was given.
                auto coerced = CoerceArg(spec.value, op->parameter);
                if (op->parameter == ArgKind::None || !coerced) {
                    error = "operation '" + spec.operation + "' takes " +
                            (op->parameter == ArgKind::None
                                 ? std::string("no argument")
                                 : "a " + std::string(ToString(op->parameter))) +
                            ", not the static value " + Describe(spec.value);
                } else {
                    bound->arg = std::move(*coerced);
                }
                break;
            }
            case ListenerArgMode::Dynamic:
                // Kinds must match exactly, except that the object and transform kinds may stand
                // in for each other. An int event is thus refused by an operation taking a float,
                // though a static value goes through CoerceArg instead.
                if (value_kind_ == ArgKind::None ||
                    (op->parameter != value_kind_ &&
                     !(IsObjectKind(op->parameter) && IsObjectKind(value_kind_))))
                    error = "operation '" + spec.operation + "' takes " +
                            (op->parameter == ArgKind::None
                                 ? std::string("no argument")
                                 : "a " + std::string(ToString(op->parameter))) +
                            " and cannot receive the event's " +
                            std::string(value_kind_ == ArgKind::None ? "(absent) value"
                                                                     : ToString(value_kind_));
                break;
        }
        // The operation is set only when every check has passed, so a null op is the single mark
        // of a listener that must not run.
        if (error.empty()) bound->op = std::move(op);
    }
    designer_.push_back(std::move(bound));
    return error;
}

bool DesignerEventBase::AddDesignerListener(DesignerListener listener, std::string_view where) {
    std::string error = TryAddDesignerListener(std::move(listener));
    if (error.empty()) return true;
    Log::Error(where.empty() ? "Designer event: " + error : std::string(where) + ": " + error);
    return false;
}

// Includes the listeners that failed to bind, so writing the list back loses none of them.
std::vector<DesignerListener> DesignerEventBase::designerListeners() const {
    std::vector<DesignerListener> out;
    out.reserve(designer_.size());
    for (auto& b : designer_)
        out.push_back(b->spec);
    return out;
}

size_t DesignerEventBase::liveDesignerListenerCount() const {
    size_t n = 0;
    for (auto& b : designer_)
        if (b->op && b->spec.target) ++n;
    return n;
}

namespace {

// The argument with its object mapped into the instantiated copy (unchanged otherwise).
EventArg MapArg(const EventArg& arg, const RefRemapper& remapper) {
    if (const auto* o = std::get_if<ObjectArg>(&arg)) return ObjectArg{remapper.Map(o->object)};
    if (const auto* t = std::get_if<TransformArg>(&arg))
        return TransformArg{remapper.Map(t->object)};
    return arg;
}

}  // namespace

// Points targets and object arguments at their mapped counterparts, keeping the operation already
// bound rather than looking it up again.
void DesignerEventBase::RemapTargets(const RefRemapper& remapper) {
    for (auto& b : designer_) {
        Ref<EngineObject> mapped = remapper.Map(b->spec.target);
        EventArg value = MapArg(b->spec.value, remapper);
        EventArg arg = MapArg(b->arg, remapper);
        // An unchanged record stays shared with the other copies of the event.
        if (mapped == b->spec.target && value == b->spec.value && arg == b->arg) continue;
        // The record may also belong to the event this one was copied from, so the new targets go
        // into a fresh copy.
        auto copy = std::make_shared<Bound>(*b);
        copy->spec.target = mapped;
        copy->spec.value = std::move(value);
        copy->arg = std::move(arg);
        b = std::move(copy);
    }
}

void DesignerEventBase::RaiseDesigner(const EventArg& dynamic_value) const {
    if (designer_.empty()) return;
    // Copies the pointers, which keeps the records alive and the loop valid if a listener adds to
    // or clears the list. A designer listener cleared during the raise therefore still runs in it.
    auto snapshot = designer_;
    for (auto& b : snapshot) {
        if (!b->op) continue;
        // Resolved just before each call, because an earlier listener may have destroyed this
        // target.
        EngineObject* target = b->spec.target.get();
        if (!target) continue;
        switch (b->spec.mode) {
            case ListenerArgMode::None: b->op->call(*target, EventArg{}); break;
            case ListenerArgMode::Static:
                // Skips the call rather than passing an object that no longer exists.
                if (IsDeadObjectArg(b->arg)) break;
                b->op->call(*target, b->arg);
                break;
            case ListenerArgMode::Dynamic:
                // Matching kinds pass straight through; otherwise the value is converted, and if
                // that gives nothing the listener is skipped for this raise.
                if (KindOf(dynamic_value) == b->op->parameter) {
                    b->op->call(*target, dynamic_value);
                } else if (auto coerced = CoerceArg(dynamic_value, b->op->parameter)) {
                    b->op->call(*target, *coerced);  // an object for a transform, or back
                }
                break;
        }
    }
}

}  // namespace engine
