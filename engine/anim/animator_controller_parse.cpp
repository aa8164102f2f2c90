// Reading animator controllers from their JSON description (format: animator_controller.h).
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/animator_controller_parse.h"
#include "engine/anim/name_hash.h"
#include "engine/base/log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Reads members of one entry, reporting each problem once with the entry's place.
class EntryReader {
public:
    // The entry text is owned, but `where` is kept as a view, so the text behind it must outlive
    // the reader.
    EntryReader(std::string_view where, std::string entry)
        : where_(where), entry_(std::move(entry)) {}

    void Fail(std::string_view problem) {
        Log::Error("AnimatorController '" + std::string(where_) + "': " + entry_ + ": " +
                   std::string(problem));
    }
    const std::string& entry() const { return entry_; }

    // An absent key and an explicit null count as the same thing, and are reported only when
    // `required` is set. A value of the wrong type is reported even for an optional key, and then
    // also gives nullopt, so callers fall back through value_or.
    std::optional<std::string> Text(const Json& json, const char* key, bool required) {
        auto it = json.find(key);
        if (it == json.end() || it->is_null()) {
            if (required) Fail(std::string("\"") + key + "\" is missing");
            return std::nullopt;
        }
        if (!it->is_string()) {
            Fail(std::string("\"") + key + "\" must be a text");
            return std::nullopt;
        }
        return it->get<std::string>();
    }
    // Yields a finite value as long as the fallback is finite, so callers can range-check with
    // plain comparisons and need no NaN test. "length": "2" is a text, so it logs an error and
    // gives the fallback.
    double Number(const Json& json, const char* key, double fallback) {
        auto it = json.find(key);
        if (it == json.end() || it->is_null()) return fallback;
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            Fail(std::string("\"") + key + "\" must be a finite number");
            return fallback;
        }
        return it->get<double>();
    }
    // Numbers are not converted: "loop": 1 is reported and the fallback is used.
    bool Bool(const Json& json, const char* key, bool fallback) {
        auto it = json.find(key);
        if (it == json.end() || it->is_null()) return fallback;
        if (!it->is_boolean()) {
            Fail(std::string("\"") + key + "\" must be true or false");
            return fallback;
        }
        return it->get<bool>();
    }
    // The pointer leads into `json` itself, so it is good only while that document lives
    // unchanged. Null means absent or not an array; an empty array still gives a pointer.
    const Json* Array(const Json& json, const char* key) {
        auto it = json.find(key);
        if (it == json.end() || it->is_null()) return nullptr;
        if (!it->is_array()) {
            Fail(std::string("\"") + key + "\" must be an array");
            return nullptr;
        }
        return &*it;
    }

private:
    std::string_view where_;
    std::string entry_;
};

// The index is the zero-based place in the JSON array, counting entries that get dropped, so it
// can differ from the index in the definition. The third state, named Run, reads as "state 2
// 'Run'". Callers build this before their own object check, hence the is_object test here.
std::string Entry(const char* kind, size_t index, const Json& json) {
    std::string text = std::string(kind) + " " + std::to_string(index);
    if (json.is_object()) {
        auto it = json.find("name");
        if (it != json.end() && it->is_string()) text += " '" + it->get<std::string>() + "'";
    }
    return text;
}

// The match is exact, including case: "float" gives nullopt and the caller drops the parameter.
std::optional<AnimatorParameterType> ParseParameterType(std::string_view text) {
    if (text == "Float") return AnimatorParameterType::Float;
    if (text == "Int") return AnimatorParameterType::Int;
    if (text == "Bool") return AnimatorParameterType::Bool;
    if (text == "Trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

std::optional<AnimatorConditionMode> ParseMode(std::string_view text) {
    if (text == "If") return AnimatorConditionMode::If;
    if (text == "IfNot") return AnimatorConditionMode::IfNot;
    if (text == "Greater") return AnimatorConditionMode::Greater;
    if (text == "Less") return AnimatorConditionMode::Less;
    if (text == "Equals") return AnimatorConditionMode::Equals;
    if (text == "NotEqual") return AnimatorConditionMode::NotEqual;
    return std::nullopt;
}

// Decides which tests make sense for a parameter type. "Equals" on a Float gives false, and so
// does "IfNot" on a Trigger; ReadCondition then rejects the condition, which costs the whole
// transition.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::If: return type == T::Bool || type == T::Trigger;
        case M::IfNot: return type == T::Bool;
        case M::Greater:
        case M::Less: return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual: return type == T::Int;
    }
    return false;
}

// Conditions store indexes into def.parameters, so this must finish before ReadTransitions, and
// the list must not be reordered afterwards.
void ReadParameters(const Json& json, std::string_view where, AnimatorControllerDefinition& def) {
    EntryReader top(where, "controller");
    const Json* list = top.Array(json, "parameters");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        EntryReader r(where, Entry("parameter", i, item));
        if (!item.is_object()) {
            r.Fail("must be an object");
            continue;
        }
        AnimatorParameterDef p;
        // Both texts are read before either is tested, so an entry lacking both gets both errors
        // in one load.
        auto name = r.Text(item, "name", true);
        auto type_text = r.Text(item, "type", true);
        if (!name || !type_text) continue;
        auto type = ParseParameterType(*type_text);
        if (!type) {
            r.Fail("unknown type \"" + *type_text + "\" (Float, Int, Bool or Trigger)");
            continue;
        }
        p.name = *name;
        p.hash = AnimatorNameHash(p.name);
        p.type = *type;
        auto found = item.find("default");
        if (found != item.end() && !found->is_null()) {
            // A Float takes any number, so 2 becomes 2.0, while an Int refuses 2.5. A Trigger has
            // no branch, so any non-null default for it is reported. A misfit only loses the
            // default: the parameter itself is still added with 0 or false.
            if (p.type == AnimatorParameterType::Float && found->is_number()) {
                p.default_float = found->get<float>();
            } else if (p.type == AnimatorParameterType::Int && found->is_number_integer()) {
                p.default_int = found->get<int>();
            } else if (p.type == AnimatorParameterType::Bool && found->is_boolean()) {
                p.default_bool = found->get<bool>();
            } else {
                r.Fail("\"default\" does not fit the type " + *type_text);
            }
        }
        // Lookups go by hash alone, so two names sharing a hash could not be told apart. The first
        // entry wins.
        if (def.FindParameter(p.hash) >= 0) {
            r.Fail("a parameter with this name (or name hash) already exists");
            continue;
        }
        def.parameters.push_back(std::move(p));
    }
}

// Needs clip.length in its final, corrected form, because event times are clamped against it.
void ReadEvents(const Json& clip_json, EntryReader& state_reader, std::string_view where,
                AnimationClipDef& clip) {
    const Json* list = state_reader.Array(clip_json, "events");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        EntryReader r(where, state_reader.entry() + ", event " + std::to_string(i));
        if (!item.is_object()) {
            r.Fail("must be an object");
            continue;
        }
        AnimationEventDef e;
        auto function = r.Text(item, "function", true);
        if (!function) continue;
        if (function->empty()) {
            r.Fail("\"function\" is empty");
            continue;
        }
        e.function = *function;
        e.time = r.Number(item, "time", 0.0);
        // With a length of 0.6, a time of 0.9 is reported and becomes 0.6, and -0.1 becomes 0.
        // Exactly 0 and exactly 0.6 pass without a report.
        if (e.time < 0.0 || e.time > clip.length) {
            r.Fail("\"time\" lies outside the clip; clamped into [0, length]");
            e.time = std::clamp(e.time, 0.0, clip.length);
        }
        auto arg = item.find("argument");
        if (arg != item.end() && !arg->is_null()) {
            if (arg->is_number()) {
                e.argument.kind = AnimationEventArgument::Kind::Number;
                e.argument.number = arg->get<double>();
            } else if (arg->is_string()) {
                e.argument.kind = AnimationEventArgument::Kind::Text;
                e.argument.text = arg->get<std::string>();
            } else {
                r.Fail("\"argument\" must be a number or a text; the event passes none");
            }
        }
        clip.events.push_back(std::move(e));
    }
    // Stable, so events at the same time keep their data order.
    std::stable_sort(
        clip.events.begin(), clip.events.end(),
        [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
}

// def.layer must be set before this runs, since it goes into each full hash. Most bad values are
// replaced by a default and the state is kept; only a non-object, a missing name or a hash clash
// drops it.
void ReadStates(const Json& json, std::string_view where, AnimatorControllerDefinition& def) {
    EntryReader top(where, "controller");
    const Json* list = top.Array(json, "states");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        EntryReader r(where, Entry("state", i, item));
        if (!item.is_object()) {
            r.Fail("must be an object");
            continue;
        }
        AnimatorStateDef s;
        auto name = r.Text(item, "name", true);
        if (!name) continue;
        s.name = *name;
        s.short_hash = AnimatorNameHash(s.name);
        // State "Idle" in layer "Base" gets the hash of "Base.Idle" here.
        s.full_hash = AnimatorNameHash(def.layer + "." + s.name);
        s.speed = r.Number(item, "speed", 1.0);
        if (s.speed < 0.0) {
            r.Fail("\"speed\" must not be negative; 1 is used");
            s.speed = 1.0;
        }
        // Without a clip, or with null, the state silently keeps the default one: 1 s, no loop, no
        // events.
        auto clip = item.find("clip");
        if (clip != item.end() && !clip->is_null()) {
            if (!clip->is_object()) {
                r.Fail("\"clip\" must be an object; a 1 s clip without events is used");
            } else {
                s.clip.name = r.Text(*clip, "name", false).value_or("");
                s.clip.length = r.Number(*clip, "length", 1.0);
                // Zero is refused as well as negative values, because normalized time divides by
                // the length.
                if (s.clip.length <= 0.0) {
                    r.Fail("clip \"length\" must be above 0; 1 s is used");
                    s.clip.length = 1.0;
                }
                s.clip.loop = r.Bool(*clip, "loop", false);
                ReadEvents(*clip, r, where, s.clip);
            }
        }
        // Only the form of the names is checked here, not whether such a behaviour type is
        // registered. A bad name is skipped and the state stays.
        if (const Json* behaviours = r.Array(item, "behaviours")) {
            for (const Json& b : *behaviours) {
                if (b.is_string() && !b.get<std::string>().empty())
                    s.behaviours.push_back(b.get<std::string>());
                else
                    r.Fail("a behaviour must be a non-empty type name");
            }
        }
        // Each new hash is compared with both hashes of the earlier states. With layer "Base" and
        // a state "Idle", a later state named "Base.Idle" is dropped too, because its short hash
        // equals the full hash of the first.
        if (def.FindState(s.short_hash) >= 0 || def.FindState(s.full_hash) >= 0) {
            r.Fail("a state with this name (or name hash) already exists");
            continue;
        }
        def.states.push_back(std::move(s));
    }
}

// Gives nullopt after reporting the reason, and the caller then drops the transition. A bad
// threshold is milder: it is reported and read as 0.
std::optional<AnimatorConditionDef> ReadCondition(const Json& item, EntryReader& r,
                                                  const AnimatorControllerDefinition& def) {
    if (!item.is_object()) {
        r.Fail("a condition must be an object");
        return std::nullopt;
    }
    auto param = r.Text(item, "parameter", true);
    auto mode_text = r.Text(item, "mode", true);
    if (!param || !mode_text) return std::nullopt;
    AnimatorConditionDef c;
    // The parameter is resolved before the mode is judged, because ModeFits needs its type.
    c.parameter = def.FindParameter(AnimatorNameHash(*param));
    if (c.parameter < 0) {
        r.Fail("condition on unknown parameter \"" + *param + "\"");
        return std::nullopt;
    }
    auto mode = ParseMode(*mode_text);
    if (!mode) {
        r.Fail("unknown condition mode \"" + *mode_text + "\"");
        return std::nullopt;
    }
    if (!ModeFits(*mode, def.parameters[c.parameter].type)) {
        r.Fail("mode \"" + *mode_text + "\" does not fit parameter \"" + *param + "\"");
        return std::nullopt;
    }
    c.mode = *mode;
    c.threshold = r.Number(item, "threshold", 0.0);
    return c;
}

// Compares the names themselves, not hashes, so a path such as "Base.Idle" does not find the state
// "Idle" here, although FindState would accept its hash.
int StateByName(const AnimatorControllerDefinition& def, const std::string& name) {
    for (size_t i = 0; i < def.states.size(); ++i)
        if (def.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Turns state and parameter names into indexes, so both lists must be complete. Data order is kept
// because the animator takes the first transition that fits.
void ReadTransitions(const Json& json, std::string_view where, AnimatorControllerDefinition& def) {
    EntryReader top(where, "controller");
    const Json* list = top.Array(json, "transitions");
    if (!list) return;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& item = (*list)[i];
        EntryReader r(where, "transition " + std::to_string(i));
        if (!item.is_object()) {
            r.Fail("must be an object");
            continue;
        }
        AnimatorTransitionDef t;
        // When this is true, "from" is not read at all, so a wrong name there goes unreported.
        const bool any = r.Bool(item, "anyState", false);
        if (any) {
            t.from = AnimatorTransitionDef::kAnyState;
        } else {
            auto from = r.Text(item, "from", true);
            if (!from) continue;
            t.from = StateByName(def, *from);
            // kAnyState is also -1, the value StateByName gives for an unknown name. Without this
            // check a misspelt "from" would turn into an any-state transition.
            if (t.from < 0) {
                r.Fail("unknown \"from\" state \"" + *from + "\"");
                continue;
            }
        }
        auto to = r.Text(item, "to", true);
        if (!to) continue;
        t.to = StateByName(def, *to);
        if (t.to < 0) {
            r.Fail("unknown \"to\" state \"" + *to + "\"");
            continue;
        }
        bool conditions_ok = true;
        if (const Json* conditions = r.Array(item, "conditions")) {
            for (const Json& c : *conditions) {
                auto condition = ReadCondition(c, r, def);
                if (!condition) {
                    // Stops at the first bad condition, so later ones in the same transition are
                    // not reported in this load.
                    conditions_ok = false;
                    break;
                }
                t.conditions.push_back(*condition);
            }
        }
        if (!conditions_ok) continue;  // a transition with a dropped condition would fire too often
        t.has_exit_time = r.Bool(item, "hasExitTime", false);
        // Read and checked even when hasExitTime is false. There is no upper limit: 2.5 is kept as
        // it is.
        t.exit_time = r.Number(item, "exitTime", 1.0);
        if (t.exit_time < 0.0) {
            r.Fail("\"exitTime\" must not be negative; 0 is used");
            t.exit_time = 0.0;
        }
        t.duration = r.Number(item, "duration", 0.0);
        if (t.duration < 0.0) {
            r.Fail("\"duration\" must not be negative; 0 is used");
            t.duration = 0.0;
        }
        t.can_transition_to_self = r.Bool(item, "canTransitionToSelf", false);
        // With neither, nothing would say when to take the transition. An empty condition list is
        // fine as long as hasExitTime is true.
        if (t.conditions.empty() && !t.has_exit_time) {
            r.Fail("has neither conditions nor an exit time");
            continue;
        }
        def.transitions.push_back(std::move(t));
    }
}

}  // namespace

namespace anim_detail {

// On failure returns null with the reason in `fatal`, which the caller must report; lesser
// problems are logged at once and parsing goes on. On success `fatal` is left untouched.
std::shared_ptr<AnimatorControllerDefinition> ParseController(const nlohmann::json& json,
                                                              std::string_view where,
                                                              std::string& fatal) {
    if (!json.is_object()) {
        fatal = "the description must be an object";
        return nullptr;
    }
    // Tested before anything else is read, so an unusable description yields just the fatal text
    // and no lines about its parameters.
    auto states = json.find("states");
    if (states == json.end() || !states->is_array()) {
        fatal = "\"states\" must be an array of states";
        return nullptr;
    }
    auto def = std::make_shared<AnimatorControllerDefinition>();
    EntryReader top(where, "controller");
    def->name = top.Text(json, "name", false).value_or(std::string(where));
    def->layer = top.Text(json, "layer", false).value_or("Base");
    ReadParameters(json, where, *def);
    ReadStates(json, where, *def);
    // Also catches a list whose entries were all dropped. Past this point index 0 is valid, which
    // the default state relies on.
    if (def->states.empty()) {
        fatal = "no usable state";
        return nullptr;
    }
    if (auto name = top.Text(json, "defaultState", false)) {
        // The index counts only the states that were kept. If the first of three entries was
        // dropped, the third has index 1.
        def->default_state = StateByName(*def, *name);
        if (def->default_state < 0) {
            top.Fail("unknown \"defaultState\" \"" + *name + "\"; the first state is used");
            def->default_state = 0;
        }
    }
    ReadTransitions(json, where, *def);
    return def;
}

}  // namespace anim_detail
}  // namespace engine
