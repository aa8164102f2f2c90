#pragma once
// Shared pieces of the animator tests: a booted world with the animation module, controllers
// built from JSON text, a component that records animation events and a behaviour that records
// state enter and exit calls.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_events.h"
#include "engine/anim/animation_module.h"
#include "engine/anim/animator.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "tests/support/engine_fixture.h"

namespace animtest {

using Trace = std::vector<std::string>;

// Receives animation events and writes "<frame>:<function>[(arg)]" to a shared trace.
class EventRecorder : public engine::Component {
    RW_COMPONENT("Tests.Anim.EventRecorder")
    EventRecorder() = default;
    explicit EventRecorder(std::shared_ptr<Trace> trace) : trace(std::move(trace)) {}

    std::shared_ptr<Trace> trace;
    std::function<void()> on_hit;

    void OnHit() {
        Write("OnHit");
        if (on_hit) on_hit();
    }
    void OnStart() { Write("OnStart"); }
    void OnValue(float v) { Write("OnValue(" + std::to_string(v).substr(0, 4) + ")"); }
    void OnCount(int v) { Write("OnCount(" + std::to_string(v) + ")"); }
    void OnText(const std::string& v) { Write("OnText(" + v + ")"); }
    void Write(const std::string& what) {
        trace->push_back(std::to_string(engine::Time::frameCount()) + ":" + what);
    }

    static void RegisterAll() {
        engine::AnimationEvents::Register<EventRecorder>("OnHit", &EventRecorder::OnHit);
        engine::AnimationEvents::Register<EventRecorder>("OnStart", &EventRecorder::OnStart);
        engine::AnimationEvents::Register<EventRecorder>("OnValue", &EventRecorder::OnValue);
        engine::AnimationEvents::Register<EventRecorder>("OnCount", &EventRecorder::OnCount);
        engine::AnimationEvents::Register<EventRecorder>("OnText", &EventRecorder::OnText);
    }
};

// Writes "enter:<state>" / "exit:<state>" with the state name found from the short-name hash.
class StateRecorder : public engine::AnimStateBehaviour {
public:
    static inline std::shared_ptr<Trace> trace;
    static inline std::vector<std::string> names;  // states the hashes are looked up in
    int enters = 0;

    void OnAnimStateEnter(engine::Animator&, int hash) override {
        ++enters;
        trace->push_back("enter:" + NameOf(hash));
    }
    void OnAnimStateExit(engine::Animator&, int hash) override {
        trace->push_back("exit:" + NameOf(hash));
    }
    static std::string NameOf(int hash) {
        for (const auto& n : names)
            if (engine::Animator::StringToHash(n) == hash) return n;
        return "?" + std::to_string(hash);
    }
};

inline std::shared_ptr<const engine::AnimatorControllerDefinition> Controller(
    const std::string& json_text) {
    return engine::AnimatorControllerDefinition::FromJson(nlohmann::json::parse(json_text),
                                                          "test.json");
}

class AnimatorTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        BootEmptyScenes({"Main"});
        engine::InstallAnimationModule(world());
        EventRecorder::RegisterAll();
        engine::AnimStateBehaviours::Register<StateRecorder>("Tests.StateRecorder");
        StateRecorder::trace = trace;
    }
    void TearDown() override {
        engine::AnimationEvents::Clear();
        engine::AnimStateBehaviours::Clear();
    }

    // An active object with an event recorder and an animator playing `controller_json`.
    engine::Animator* MakeAnimator(const std::string& controller_json) {
        object = engine::Object::Create("Actor");
        recorder = object->AddComponent<EventRecorder>(trace);
        auto* animator = object->AddComponent<engine::Animator>();
        animator->SetController(Controller(controller_json));
        return animator;
    }

    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    engine::Object* object = nullptr;
    EventRecorder* recorder = nullptr;
};

}  // namespace animtest
