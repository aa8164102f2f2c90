/*
 * Writes JSON templates and assets into the fixture's content folder, loads them through
 * Resources, and plays the feedback players built from them. The files have to be written before
 * the template that needs them is loaded, and the frames stepped afterwards bring the delayed
 * effects due. Outcomes are read from object state, from the trace kept by the base fixture and
 * from the log's error count.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/data/component_types.h"
#include "engine/data/data_modules.h"
#include "engine/data/resources.h"
#include "tests/engine/feedback/feedback_test_support.h"
#include "tests/support/content_folder.h"

namespace {

using engine::FeedbackPlayer;
using feedbacktest::FeedbackTest;
using ::testing::ElementsAre;

class FeedbackDataTest : public FeedbackTest {
protected:
    void SetUp() override {
        // Boots the world that the data modules are installed into, so it has to come first.
        FeedbackTest::SetUp();
        engine::InstallDataModules(world());
        // JSON refers to the component by this short name. Calling its operations by name rests on
        // a separate registration, made in the base fixture.
        engine::ComponentTypes::Register<feedbacktest::Village>("Village");
    }
    void Write(const std::string& relative, const std::string& text) {
        content_.Write(relative, text);
    }
    rwtest::ContentFolder content_{"rw-feedback"};
};

// A part's build sequence as designers write it: ids refer to objects of the same file.
TEST_F(FeedbackDataTest, TemplateSequencePlaysWithRemappedTargets) {
    // The first two effects give no start and act at once, while the other two wait until 0.5 s.
    // Targets 2 to 4 are child objects, but 5 is the id of a component.
    Write("templates/Part.json", R"({
      "id": 1,
      "components": [{"type": "FeedbackPlayer", "fields": {"effects": [
        {"kind": "SetActive", "target": 2, "value": true},
        {"kind": "Tween", "tween": "LocalMove", "target": 3, "useFrom": true,
         "from": [0, 6, 0], "to": [0, 1, 0], "duration": 0.25, "ease": "Linear"},
        {"kind": "SetActive", "label": "OnGameobjectWaterFall", "start": 0.5, "target": 4},
        {"kind": "Invoke", "start": 0.5, "action": [{"target": 5, "operation": "OnLightVillage"}]}
      ]}}],
      "children": [
        {"name": "Pipe", "id": 2, "active": false},
        {"name": "Connector", "id": 3},
        {"name": "Fall", "id": 4, "active": false},
        {"name": "Village", "components": [{"type": "Village", "id": 5}]}
      ]})");
    engine::Object* part_template = engine::Resources::LoadTemplate("Part");
    ASSERT_NE(part_template, nullptr);
    EXPECT_EQ(log().ErrorCount(), 0u);
    engine::Object* part = engine::Instantiate(*part_template);
    auto* player = part->GetComponent<FeedbackPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->effects.size(), 4u);
    auto child = [&](const char* name) { return &part->transform().Find(name)->gameObject(); };
    EXPECT_EQ(player->effects[0].target.get(), child("Pipe")) << "points into the copy";

    player->Play();
    EXPECT_TRUE(child("Pipe")->activeSelf());
    // The useFrom start value is applied by Play itself, before a frame has run.
    EXPECT_EQ(child("Connector")->transform().localPosition().y, 6.0f);
    // One frame of 0.25 s covers the tween's whole duration, so it ends exactly on 1.
    Frames(1, 0.25);
    EXPECT_EQ(child("Connector")->transform().localPosition().y, 1.0f);
    // The clock now stands at 0.25 + 0.25 = 0.5 s, where the last two effects start.
    Frames(1, 0.25);
    EXPECT_TRUE(child("Fall")->activeSelf());
    EXPECT_EQ(child("Village")->GetComponent<feedbacktest::Village>()->lit, 1);
    EXPECT_FALSE(part_template->transform().Find("Pipe")->gameObject().activeSelf())
        << "the template is untouched";
}

TEST_F(FeedbackDataTest, SharedSequenceAssetActsOnTheOwner) {
    Write("assets/Pop.json", R"({"type": "FeedbackSequence", "effects": [
        {"kind": "GameEvent", "eventName": "popped"},
        {"kind": "Tween", "tween": "Scale", "to": [2, 2, 2], "duration": 0.25}]})");
    Write("templates/Node.json", R"({"components": [
        {"type": "FeedbackPlayer", "fields": {"sequence": "Pop"}}]})");
    engine::Object* node = engine::Instantiate(*engine::Resources::LoadTemplate("Node"));
    auto* player = node->GetComponent<FeedbackPlayer>();
    engine::Object* owner = engine::Object::Create("Visual");
    // The owner is deliberately not the object holding the player. The tween names no target, so
    // the scale checks below show which of the two it falls back to.
    player->Initialize(owner);
    EXPECT_EQ(player->effects.size(), 2u);
    player->Play();
    Frames(1, 0.25);
    // Frame number 0 shows that the event was raised inside Play, before Frames moved the count
    // on.
    EXPECT_THAT(trace, ElementsAre("0:event popped"));
    EXPECT_EQ(owner->transform().localScale(), glm::vec3(2.0f));
    EXPECT_EQ(node->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(FeedbackDataTest, BadEffectFieldsAreReportedAndTheRestLoads) {
    Write("templates/Bad.json", R"({"components": [{"type": "FeedbackPlayer", "fields": {
        "effects": [{"kind": "Explode", "start": 0.5}, {"kind": "GameEvent", "eventName": "ok"}]}}]})");
    engine::Object* bad = engine::Instantiate(*engine::Resources::LoadTemplate("Bad"));
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Explode"));
    auto* player = bad->GetComponent<FeedbackPlayer>();
    // The effect of unknown kind keeps its slot in the list, yet playing it adds nothing to the
    // trace.
    ASSERT_EQ(player->effects.size(), 2u);
    player->Play();
    EXPECT_THAT(trace, ElementsAre("0:event ok"));
}

}  // namespace
