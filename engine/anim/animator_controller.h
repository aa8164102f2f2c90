#pragma once
// Animator controllers: designer data describing a state machine of animation states.
//
// JSON form (asset type "AnimatorController"):
//   {
//     "type": "AnimatorController",
//     "name": "PlayerController",           optional; the source name when absent
//     "layer": "Base",                      optional; prefix of the states' full path hashes
//     "defaultState": "Idle",               optional; the first state when absent
//     "parameters": [ {"name": "Speed", "type": "Float", "default": 0}, ... ],
//         types "Float", "Int", "Bool", "Trigger"; "default" optional (0 / false)
//     "states": [
//       { "name": "HitAxe",
//         "speed": 1,                       optional playback speed factor (>= 0)
//         "clip": { "name": "hitAxe", "length": 0.6, "loop": true,
//                   "events": [ {"time": 0.3, "function": "HitLogicEvent", "argument": 1} ] },
//         "behaviours": ["Game.AnimatorStateReporter"] }, ... ],
//     "transitions": [
//       { "from": "Idle" | "anyState": true, "to": "Speed",
//         "conditions": [ {"parameter": "Speed", "mode": "Greater", "threshold": 0.1} ],
//         "hasExitTime": false, "exitTime": 0.9, "duration": 0, "canTransitionToSelf": false } ]
//   }
// - A clip's "length" is seconds (> 0; default 1), "loop" defaults to false. An event's
//   "argument" is optional: a number or a text. Event times are clamped into [0, length].
// - Condition modes: "If" / "IfNot" (bool; "If" also for a trigger), "Greater" / "Less" (float,
//   int), "Equals" / "NotEqual" (int). "threshold" is optional (0).
// - A transition needs at least one condition or an exit time. "exitTime" is normalized (a
//   fraction of the clip); "duration" is the blend length in seconds (0: an immediate switch).
//   "canTransitionToSelf" only matters for any-state transitions.
// Loading is forgiving: each bad state, parameter, event, condition or transition gets one error
// line naming the file and the entry, is left out, and the rest loads. Only a description that
// is not an object, or has no usable state, fails as a whole.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/asset.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameterDef {
    std::string name;
    int32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float default_float = 0.0f;
    int default_int = 0;
    bool default_bool = false;
};

// The optional argument an animation event passes to its receiver.
struct AnimationEventArgument {
    enum class Kind { None, Number, Text };
    Kind kind = Kind::None;
    double number = 0.0;
    std::string text;
};

struct AnimationEventDef {
    double time = 0.0;  // seconds into the clip
    std::string function;
    AnimationEventArgument argument;
};

struct AnimationClipDef {
    std::string name;
    double length = 1.0;  // seconds, > 0
    bool loop = false;
    std::vector<AnimationEventDef> events;  // sorted by time (stable)
};

struct AnimatorStateDef {
    std::string name;
    int32_t short_hash = 0;  // hash of the name
    int32_t full_hash = 0;   // hash of "<layer>.<name>"
    double speed = 1.0;
    AnimationClipDef clip;
    std::vector<std::string> behaviours;  // registered behaviour type names
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorConditionDef {
    int parameter = -1;  // index into parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    double threshold = 0.0;
};

struct AnimatorTransitionDef {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorConditionDef> conditions;
    bool has_exit_time = false;
    double exit_time = 1.0;  // normalized
    double duration = 0.0;   // seconds
    bool can_transition_to_self = false;
};

struct AnimatorControllerDefinition {
    std::string name;
    std::string layer = "Base";
    std::vector<AnimatorParameterDef> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;  // in data order
    int default_state = 0;

    // Index of the state whose short or full path hash is `hash`; -1 when none.
    int FindState(int32_t hash) const;
    // Index of the parameter with that name hash; -1 when none.
    int FindParameter(int32_t hash) const;

    // Parses a description; nullptr after an error line when it cannot be used at all.
    // `where` names the source (file) in error lines.
    static std::shared_ptr<AnimatorControllerDefinition> FromJson(const nlohmann::json& json,
                                                                  std::string_view where);
};

// The shared asset around a definition. Animators keep the definition itself, so a controller
// asset going away never leaves an animator reading freed data.
class AnimatorController final : public Asset {
public:
    static constexpr std::string_view kAssetType = "AnimatorController";

    explicit AnimatorController(std::shared_ptr<const AnimatorControllerDefinition> definition);
    std::string_view AssetType() const override { return kAssetType; }
    const std::shared_ptr<const AnimatorControllerDefinition>& definition() const {
        return definition_;
    }

    // nullptr (after error lines) when the description cannot be used.
    static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& json,
                                                        std::string_view where);

private:
    std::shared_ptr<const AnimatorControllerDefinition> definition_;
};

// Registers "AnimatorController" with AssetTypes. Idempotent.
void RegisterAnimationAssetTypes();
// The asset type and the designer component types Animator ("Engine.Animator", short name
// "Animator") and SplinePath ("Engine.SplinePath", short name "SplinePath", spline_path.h).
// Idempotent; call once from the start-up registration stage.
void RegisterAnimationTypes();

}  // namespace engine
