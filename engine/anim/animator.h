#pragma once
// The animator: plays the state machine of an animator controller on a scene object.
//
// Headless, an animator keeps time, parameters and states; it draws nothing. What it does:
// - Parameters (float, int, bool, trigger) by name or name hash. A trigger stays set until a
//   transition that tests it is taken (or ResetTrigger). Unknown names or wrong types write one
//   error line per animator and name, and change nothing; getters then read 0 / false.
// - Updates: the animation module (InstallAnimationModule) updates every active, enabled
//   animator once per frame in OnAnimate, after the tweens, with the scaled delta (or the
//   unscaled one with AnimatorUpdateMode::UnscaledTime) multiplied by speed() and the state's
//   speed. One update does, in order:
//     1. The first update after activation enters the default state (or the state of a pending
//        Play/CrossFade). Otherwise a pending Play/CrossFade is applied (the last call of the
//        frame wins).
//     2. The playing state(s) advance; events passed on the way are raised.
//     3. Unless a blend runs, the controller's transitions are tested: any-state transitions
//        first, then those of the current state, in data order; the first whose conditions hold
//        (and whose exit point the playhead passed in step 2, when it has an exit time) is
//        taken. Its destination starts at time 0 and first advances in the next update.
// - Switching: an immediate switch (Play, CrossFade with duration 0, a transition of duration 0)
//   calls OnAnimStateExit on the old state's behaviours, then OnAnimStateEnter on the new one's,
//   and raises the new state's events at exactly its start time. CrossFade(hash, 0) to the
//   current state restarts it (exit, enter, time-0 events again). A blend (duration > 0) enters
//   the destination at its start, plays both states (both raise events) and exits the source
//   when the blend ends; during it the current state is the source and
//   GetNextAnimatorStateInfo() describes the destination. A Play/CrossFade during a blend ends
//   the blend at once (source exits) and then applies.
// - Events: a clip event at time t is raised once in the update in which the playhead passes t
//   (from < t <= to), and at entry when the state starts exactly at t. Looping clips raise it
//   again in every pass, several times in one update when the update spans several passes (at
//   most 64 passes are walked per update). Events call receivers registered with
//   AnimationEvents on the components of this animator's object (see animation_events.h); an
//   event nobody receives writes one error line per animator and function name.
// - Play, CrossFade and the parameter setters never call behaviours or receivers themselves:
//   everything happens inside the next update, so state info reads the old state until then.
// - Deactivating the animator (or its object) forgets the playing state and resets parameters
//   to their defaults without exit calls, unless SetKeepStateOnDisable(true); the next update
//   after activation enters the default state again.
// - Normalized time is time / clip length and keeps growing past 1 (its whole part counts the
//   passes of a looping clip).
// Copying (template instantiation) copies the controller, speed and settings; the copy starts
// fresh with its own behaviour instances.
// Designer data (component type "Engine.Animator", short name "Animator"; see
// RegisterAnimationTypes): {"controller": "<AnimatorController asset name>"}.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/anim_state_behaviour.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/name_hash.h"
#include "engine/base/component.h"
#include "engine/data/fields.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;  // clip length in seconds
    float speed = 1.0f;   // the state's speed factor
    bool loop = false;
    // True when `name` is the state's own name or its "<layer>.<name>" path.
    bool IsName(std::string_view name) const {
        const int hash = AnimatorNameHash(name);
        return hash == shortNameHash || hash == fullPathHash;
    }
};

class Animator : public Component {
    RW_COMPONENT("Engine.Animator")

    // See name_hash.h for the algorithm.
    static int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    // Replaces the controller: parameters take their defaults, behaviours are made anew, and the
    // next update enters the default state (no exit call for the state that was playing).
    void SetController(const AnimatorController* controller);
    void SetController(std::shared_ptr<const AnimatorControllerDefinition> definition);
    const std::shared_ptr<const AnimatorControllerDefinition>& definition() const {
        return definition_;
    }
    // The controller asset last set (none when set from a bare definition).
    Ref<AnimatorController> controller;
    bool hasController() const { return definition_ != nullptr; }

    // --- parameters ----------------------------------------------------------------------
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int hash) const;
    // Bool parameters; SetBool also sets or clears a trigger and GetBool reads it.
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    bool HasParameter(int hash) const;

    // --- states --------------------------------------------------------------------------
    // Switches at the next update to the state (short or full path hash). With a negative
    // normalizedTime the state starts at 0, and a Play of the state already playing does
    // nothing; otherwise it starts at normalizedTime x length (restarting the current state).
    void Play(int stateHash, float normalizedTime = -1.0f);
    void Play(std::string_view stateName, float normalizedTime = -1.0f) {
        Play(StringToHash(stateName), normalizedTime);
    }
    // Blends to the state over normalizedDuration x the current state's clip length;
    // 0 is an immediate switch that restarts the state even when it is the current one.
    void CrossFade(int stateHash, float normalizedDuration);
    void CrossFade(std::string_view stateName, float normalizedDuration) {
        CrossFade(StringToHash(stateName), normalizedDuration);
    }
    // The same with the blend length in seconds.
    void CrossFadeInFixedTime(int stateHash, float seconds);
    bool HasState(int stateHash) const;

    // The playing state (the source during a blend). Before the first update: the state the
    // first update will enter, at time 0. All zero without a controller.
    AnimatorStateInfo GetCurrentAnimatorStateInfo() const;
    // The destination of a running blend; all zero when none runs.
    AnimatorStateInfo GetNextAnimatorStateInfo() const;
    bool IsInTransition() const { return blend_.has_value(); }
    // Name of the playing state ("" when none); for logs and tests.
    std::string currentStateName() const;

    float speed() const { return speed_; }
    // Negative speeds are treated as 0.
    void SetSpeed(float speed) { speed_ = speed < 0.0f ? 0.0f : speed; }
    AnimatorUpdateMode updateMode() const { return update_mode_; }
    void SetKeepStateOnDisable(bool keep) { keep_state_on_disable_ = keep; }

    // The first behaviour of type T on the state with that hash (any state when 0).
    template <class T>
    T* GetBehaviour(int stateHash = 0) const {
        for (size_t s = 0; s < behaviours_.size(); ++s) {
            if (stateHash != 0 && !StateHasHash(static_cast<int>(s), stateHash)) continue;
            for (const auto& b : behaviours_[s])
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        }
        return nullptr;
    }

    // Runs one update now with `deltaSeconds` of time (before speed). The module calls it.
    void Update(double deltaSeconds);

    void OnActivated() override;
    void OnDeactivated() override;

    RW_FIELDS(Animator, controller)

private:
    void OnAfterRestore() { SetController(controller.get()); }

    struct Playback {
        int state = -1;
        double time = 0.0;  // seconds into the clip, growing
    };
    struct Blend {
        Playback next;
        double duration = 0.0;
        double elapsed = 0.0;
    };
    struct Request {
        int state = -1;
        double duration = 0.0;    // seconds; 0 = immediate
        double start_time = 0.0;  // seconds into the clip
        bool skip_if_current = false;
    };
    // The span the current state advanced in this update (for exit times).
    struct Advance {
        double from = 0.0;
        double to = 0.0;
        bool include_from = false;
    };
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;  // bools and triggers
    };

    void ResetRuntime();
    void MakeBehaviours();
    // Index of the parameter `hash` when it is of the kind `op` works on; -1 (reported once)
    // otherwise. `name` is for the report (empty when only the hash is known).
    enum class Kind { Float, Int, Bool, Trigger };
    int ParameterIndex(int hash, Kind kind, const char* op, std::string_view name) const;
    void Report(const std::string& key, const std::string& text) const;
    bool StateHasHash(int state, int hash) const;
    AnimatorStateInfo InfoFor(const Playback& p) const;
    double LengthOf(int state) const;
    void Queue(int stateHash, double seconds, double start_time, bool skip_if_current,
               const char* op);

    // Each returns false when the animator went away or changed controller during a call.
    bool Enter(int state, double start_time);
    bool Exit(int state);
    bool SwitchTo(int state, double start_time);
    bool StartBlend(int state, double duration);
    bool FinishBlend();
    bool ApplyRequest();
    bool AdvanceStates(double delta);
    bool TakeTransitions();
    bool FireEvents(int state, double from, double to, bool include_from);
    bool ExitPointPassed(const AnimatorTransitionDef& t) const;
    bool ConditionsHold(const AnimatorTransitionDef& t) const;
    bool Still(uint64_t epoch) const;

    std::shared_ptr<const AnimatorControllerDefinition> definition_;
    std::vector<ParameterValue> parameters_;
    std::vector<std::vector<std::unique_ptr<AnimStateBehaviour>>> behaviours_;
    Playback current_;
    std::optional<Blend> blend_;
    std::optional<Request> pending_;
    Advance advance_;
    bool entered_now_ = false;  // the current state (re)started and has not advanced yet
    float speed_ = 1.0f;
    AnimatorUpdateMode update_mode_ = AnimatorUpdateMode::Normal;
    bool keep_state_on_disable_ = false;
    uint64_t epoch_ = 0;  // bumped whenever the runtime is rebuilt
    mutable std::unordered_set<std::string> reported_;
};

}  // namespace engine
