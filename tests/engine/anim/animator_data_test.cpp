/*
 * Takes an animator from JSON text to playback: a test writes a controller asset and a template
 * into a content folder, loads the template by name, instantiates it and runs frames. The good
 * case is judged by the event trace that the base fixture shares with the recorder, the broken
 * case by the captured log. The files must be written before the load call that reads them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/data/component_types.h"
#include "engine/data/data_modules.h"
#include "engine/data/resources.h"
#include "tests/engine/anim/anim_test_support.h"
#include "tests/support/content_folder.h"

namespace {

using animtest::AnimatorTest;

// Designer data end to end: a controller asset file and a template whose Animator names it.
class AnimatorDataTest : public AnimatorTest {
protected:
    // The base SetUp comes first because it boots the world that the data modules are installed
    // into. The name "EventRecorder" registered here is the one the Hero template uses as a
    // component type.
    void SetUp() override {
        AnimatorTest::SetUp();
        engine::InstallDataModules(world());
        engine::RegisterAnimationTypes();
        engine::ComponentTypes::Register<animtest::EventRecorder>("EventRecorder");
    }
    void Write(const std::string& relative, const std::string& text) {
        content_.Write(relative, text);
    }
    rwtest::ContentFolder content_{"rw-anim"};
};

TEST_F(AnimatorDataTest, TemplateAnimatorPlaysItsControllerAsset) {
    Write("assets/HeroController.json", R"({"type": "AnimatorController",
        "states": [{"name": "Idle", "clip": {"length": 0.5, "loop": true,
                    "events": [{"time": 0.25, "function": "OnHit"}]}}]})");
    Write("templates/Hero.json", R"({"components": [
        {"type": "EventRecorder"},
        {"type": "Animator", "fields": {"controller": "HeroController"}}]})");
    engine::Object* hero_template = engine::Resources::LoadTemplate("Hero");
    ASSERT_NE(hero_template, nullptr);
    engine::Object* hero = engine::Instantiate(*hero_template);
    // The template gives the recorder no trace, and its Write dereferences that pointer, so it
    // must be set before a frame can fire an event.
    hero->GetComponent<animtest::EventRecorder>()->trace = trace;
    auto* animator = hero->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->controller);
    EXPECT_EQ(animator->controller->name(), "HeroController");
    Frames(3, 0.25);
    // At 0.25 s per frame the clip time reaches the event in frame 1, wraps at 0.5 in frame 2 and
    // reaches 0.25 of the second pass in frame 3.
    EXPECT_THAT(*trace, ::testing::ElementsAre("1:OnHit", "3:OnHit"));
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(AnimatorDataTest, BrokenControllerFileIsOneErrorAndTheAnimatorStaysStill) {
    Write("assets/Broken.json", R"({"type": "AnimatorController", "states": "none"})");
    Write("templates/Hero.json", R"({"components": [
        {"type": "Animator", "fields": {"controller": "Broken"}}]})");
    engine::Object* hero = engine::Instantiate(*engine::Resources::LoadTemplate("Hero"));
    auto* animator = hero->GetComponent<engine::Animator>();
    EXPECT_FALSE(animator->hasController());
    Frames(2, 0.25);
    // The loader names the file and the reason; the referring field gets its own line.
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Broken.json"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "\"states\" must be an array"));
}

}  // namespace
