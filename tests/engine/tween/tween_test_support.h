#pragma once
// A booted world with the tween module, and helpers to make target objects.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/object.h"
#include "engine/base/world.h"
#include "engine/tween/tween_module.h"
#include "engine/tween/tweens.h"
#include "tests/support/engine_fixture.h"

namespace tweentest {

class TweenTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        BootEmptyScenes({"Main"});
        engine::InstallTweenModule(world());
    }
    engine::Transform& Make(const std::string& name, glm::vec3 position = glm::vec3(0.0f)) {
        engine::Object* o = engine::Object::Create(name);
        o->transform().SetLocalPosition(position);
        return o->transform();
    }
    // Frames of a quarter second: binary-exact, so ends land on known frames.
    void Quarters(int n) { Frames(n, 0.25); }
    engine::TweenModule& module() { return *engine::TweenModule::Current(); }

    std::vector<std::string> calls;
    std::function<void()> Record(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

}  // namespace tweentest
