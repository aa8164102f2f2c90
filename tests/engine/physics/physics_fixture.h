/*
 * Boots an empty scene, installs physics into its world, and gives tests short ways to place
 * objects and advance time by fixed steps. Recorders placed on those objects append each contact
 * call to a trace they share, so one list shows the order across objects. A recorder can then run
 * a handler, which lets a test change the world in the middle of delivery.
 */
#pragma once
// A booted world with the physics module, plus a component that records contact calls as
// "<label>.<Enter|Stay|Exit>(<other object name>)".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/component.h"
#include "engine/base/object.h"
#include "engine/physics/physics.h"
#include "tests/support/engine_fixture.h"

namespace rwtest {

using ContactTrace = std::vector<std::string>;

class ContactRecorder : public engine::Component {
    RW_COMPONENT("Tests.ContactRecorder")
    ContactRecorder() = default;
    ContactRecorder(std::shared_ptr<ContactTrace> trace, std::string label)
        : trace(std::move(trace)), label(std::move(label)) {}

    // Null after default construction; calls are then not recorded, but the handler still runs.
    std::shared_ptr<ContactTrace> trace;
    std::string label;
    // Runs after recording; may destroy, disable or throw.
    std::function<void(const std::string& call, engine::Collider& other)> on_call;

    void OnContactEnter(engine::Collider& other) override { Record("Enter", other); }
    void OnContactStay(engine::Collider& other) override { Record("Stay", other); }
    void OnContactExit(engine::Collider& other) override { Record("Exit", other); }

private:
    void Record(const std::string& call, engine::Collider& other) {
        if (trace) trace->push_back(label + "." + call + "(" + other.gameObject().name() + ")");
        // Runs last because the handler may destroy the other collider's object, after which its
        // name could not be read.
        if (on_call) on_call(call, other);
    }
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        // The world has to be booted before the module can be installed into it.
        BootEmptyScenes({"Main"});
        engine::InstallPhysicsModule(world());
    }

    // Longer frames are counted in multiples of this: 0.04 is two steps and 0.1 is five.
    static constexpr double kStep = 0.02;
    // Exactly one physics step.
    void Step() { Frame(kStep); }

    engine::Object* Make(const std::string& name, const glm::vec3& position = glm::vec3(0.0f),
                         int layer = 0) {
        engine::Object* o = engine::Object::Create(name);
        o->transform().SetPosition(position);
        o->SetLayer(layer);
        return o;
    }
    engine::SphereCollider* Sphere(const std::string& name, const glm::vec3& position,
                                   float radius = 0.5f, int layer = 0) {
        return Make(name, position, layer)->AddComponent<engine::SphereCollider>(radius);
    }
    // Dereferences the installed module, so it is valid only after SetUp.
    engine::PhysicsModule& physics() { return *engine::Physics::Module(); }
};

}  // namespace rwtest
