/*
 * Supplies the fixture that feedback tests derive from, with builders for players and effects.
 * SetUp connects the game event bus to Note, so events raised during play collect in the trace in
 * order of arrival. Tests fill a player's effects, step frames, then compare the trace or the
 * state of the targets.
 */
#pragma once
// A booted world with the tween and feedback modules, the designer types registered, and a
// trace of the feedback event bus ("<frame>:<what>").
#include <string>
#include <vector>

#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "engine/events/bindable_ops.h"
#include "engine/events/engine_ops.h"
#include "engine/feedback/feedback_events.h"
#include "engine/feedback/feedback_module.h"
#include "engine/feedback/feedback_player.h"
#include "engine/tween/tween_module.h"
#include "tests/support/engine_fixture.h"

namespace feedbacktest {

// A component with operations sequences may call.
class Village : public engine::Component {
    RW_COMPONENT("Tests.Feedback.Village")
    int lit = 0;
    std::string last;
    // Counts calls rather than setting a flag, so an operation run twice shows up.
    void OnLightVillage() { ++lit; }
    void Announce(std::string text) { last = std::move(text); }
    void Explode() { throw std::runtime_error("village exploded"); }
    // Lists the methods that can be called by name; SetUp registers them with BindableOps.
    RW_BINDABLE(Village, OnLightVillage, Announce, Explode)
};

class FeedbackTest : public rwtest::EngineTest {
protected:
    // A derived fixture that overrides this must call it before using the modules or the trace.
    void SetUp() override {
        BootEmptyScenes({"Main"});
        engine::InstallTweenModule(world());
        engine::InstallFeedbackModule(world());
        engine::RegisterEngineBindableOps();
        engine::RegisterFeedbackTypes();
        engine::BindableOps::Register<Village>();
        engine::FeedbackEvents::GameEvent().Add(
            [this](const std::string& name) { Note("event " + name); });
    }

    void Note(const std::string& what) {
        trace.push_back(std::to_string(engine::Time::frameCount()) + ":" + what);
    }
    engine::FeedbackPlayer* MakePlayer(const std::string& name = "Player") {
        return engine::Object::Create(name)->AddComponent<engine::FeedbackPlayer>();
    }
    static engine::FeedbackEffect Effect(engine::FeedbackKind kind, float start,
                                         std::string label = {}) {
        engine::FeedbackEffect e;
        e.kind = kind;
        e.start = start;
        e.label = std::move(label);
        return e;
    }
    // Uses the name as both label and event name; the trace shows the latter.
    static engine::FeedbackEffect GameEvent(const std::string& name, float start) {
        auto e = Effect(engine::FeedbackKind::GameEvent, start, name);
        e.eventName = name;
        return e;
    }
    static engine::FeedbackEffect SetActive(engine::Object* target, bool value, float start,
                                            std::string label = {}) {
        auto e = Effect(engine::FeedbackKind::SetActive, start, std::move(label));
        e.target = target;
        e.value = value;
        return e;
    }
    // A quarter is exact in binary floating point, so summed frame times carry no rounding: three
    // frames reach exactly 0.75 s.
    void Quarters(int n) { Frames(n, 0.25); }

    std::vector<std::string> trace;
};

}  // namespace feedbacktest
