// The first level's guided intro on the worker level: input held back until the sequence gives
// it back, the arrow that points across the ground at the first spawner and then at the helper
// target, and the saved flag that ends it for good.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/data/object_tree.h"
#include "engine/data/resources.h"
#include "engine/math/mathf.h"
#include "engine/save/persistent_data.h"
#include "engine/tween/tweens.h"
#include "game/level_registration.h"
#include "game/tutorial.h"
#include "tests/game/worker_level_fixture.h"

namespace {

using Qorv_Rillwright::Scripts::Logic::Tutorial;

// A tutorial as the first level places it: two cameras above the player's, and a sequence that
// gives the player control after one second.
constexpr char kTutorialObjects[] = R"({"objects": [
  {"name": "BuildingCam", "components": [{"type": "VirtualCamera", "id": 1,
    "fields": {"priority": 12}}]},
  {"name": "NodeCam", "components": [{"type": "VirtualCamera", "id": 2,
    "fields": {"priority": 11}}]},
  {"name": "Helper", "transform": {"position": [-4, 0, 6]}},
  {"name": "Tutorial", "components": [
    {"type": "Tutorial", "id": 3, "fields": {"_tutorialFeedback": 4, "_buildingCamera": 1,
      "_resourceNodeCamera": 2}},
    {"type": "FeedbackPlayer", "id": 4, "fields": {"effects": [
      {"kind": "Invoke", "start": 1.0, "action": [{"target": 3, "operation": "OnEnablePlayer"}]}
    ]}}]}]})";

// Puts a tutorial on top of the worker level and swaps the level's input for one that both the
// joystick and the tutorial hold. Init is left to the tests, because one of them acts before it.
class TutorialTest : public workertest::WorkerLevelTest {
protected:
    void SetUp() override {
        WorkerLevelTest::SetUp();
        Qorv_Rillwright::Scripts::RegisterLevelTypes();
        // A fatal failure in SetUp keeps the test body from running, so the pointers fetched below
        // are valid in the tests.
        ASSERT_TRUE(engine::BuildSceneObjects(kTutorialObjects, "tutorial.json"));
        tutorial_ = world().FindFirstOfType<Tutorial>();
        ASSERT_NE(tutorial_, nullptr);
        helper_ = world().FindObject("Helper");
        // The level is set up with its own input first. That input is then disabled and the
        // joystick is bound to the shared one, so that enabling or disabling the shared map
        // decides whether touches count.
        InitLevel();
        // The level's own input map, shared with the tutorial as the level set-up shares it.
        input->Disable();
        shared_input_ = std::make_shared<PlayerInput>();
        shared_input_->Enable();
        joystick->Init(*shared_input_);
    }

    // The spawner list is a parameter because tests also pass an empty list or one whose first
    // object has no spawner.
    void InitTutorial(std::vector<engine::Object*> spawner_objects) {
        tutorial_->Init(&player->gameObject(), shared_input_, data,
                        engine::Resources::LoadTemplate("DirectionArrow"), spawner_objects,
                        &helper_->transform());
    }
    // Keeps the level's order, so the object the tutorial points at first belongs to
    // spawners.front().
    std::vector<engine::Object*> SpawnerObjects() const {
        std::vector<engine::Object*> objects;
        for (auto* spawner : spawners)
            objects.push_back(&spawner->gameObject());
        return objects;
    }
    // Usable only after InitTutorial, which is when the arrow is made.
    engine::Object& Arrow() const { return *tutorial_->directionHelper(); }
    // The arrow's forward against the ground direction from the arrow to `target`.
    float AngleTo(const glm::vec3& target) const {
        // Only the target direction is flattened. An arrow tilted out of the ground plane
        // therefore shows up as an angle too.
        glm::vec3 to = target - Arrow().transform().position();
        to.y = 0.0f;
        return engine::math::Angle(Arrow().transform().forward(), to);
    }
    // Steers along +x for half a second; the distance the worker covered.
    float SteerAndMeasure() {
        const glm::vec3 before = WorkerPosition();
        // Press, thirty steering frames and the release take 33 frames in total, about 0.55 s. A
        // call made right after Init thus ends before the sequence acts at 1 s.
        Press();
        Frame();
        for (int i = 0; i < 30; ++i) {
            Steer({1.0f, 0.0f});
            Frame();
        }
        Release();
        Frames(2);
        return glm::distance(before, WorkerPosition());
    }
    static bool TutorialOffSaved() {
        // The default of false makes a key that was not written read as "not saved".
        return engine::PersistentData::SaveStore().GetBool(Tutorial::kTutorialOffKey, false);
    }

    Tutorial* tutorial_ = nullptr;
    engine::Object* helper_ = nullptr;
    std::shared_ptr<PlayerInput> shared_input_;
};

TEST_F(TutorialTest, TouchesDoNothingUntilTheSequenceGivesControlBack) {
    InitTutorial(SpawnerObjects());
    ASSERT_NE(tutorial_->directionHelper(), nullptr);
    EXPECT_EQ(Arrow().transform().parent(), &player->transform());
    EXPECT_FALSE(Arrow().activeSelf());
    EXPECT_FALSE(shared_input_->Player().enabled());
    EXPECT_LT(SteerAndMeasure(), 1e-4f);

    // Together with the 33 frames of the first measurement this makes 73 frames, about 1.2 s, so
    // the sequence has passed its 1 s mark.
    Frames(40);  // the sequence's call at 1 s has come
    EXPECT_TRUE(shared_input_->Player().enabled());
    EXPECT_TRUE(Arrow().activeSelf());
    EXPECT_EQ(tutorial_->buildingCamera()->priority(), Tutorial::kBuildingCameraPriority);
    EXPECT_EQ(tutorial_->resourceNodeCamera()->priority(), Tutorial::kResourceNodeCameraPriority);
    EXPECT_GT(SteerAndMeasure(), 1.0f);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(TutorialTest, TheArrowPulsesBackAndForth) {
    InitTutorial(SpawnerObjects());
    // Ends by itself once the sequence calls OnEnablePlayer, which activates the arrow.
    while (!Arrow().activeSelf())  // until the sequence gives control back
        Frame();
    float largest = 0.0f;
    // Starts above the largest scale of the pulse, so the first sample taken replaces it.
    float smallest_after_peak = 2.0f;
    for (int i = 0; i < 96; ++i) {  // 1.6 s: out to 1.25 and back
        Frame();
        const float scale = Arrow().transform().localScale().x;
        largest = std::max(largest, scale);
        // Out and back take 1.6 s, so the turn comes near 0.8 s, about frame 48. Sampling from
        // index 46 leaves out the small scales on the way out, which would pass the check below
        // even if the arrow did not shrink again.
        if (i > 45) smallest_after_peak = std::min(smallest_after_peak, scale);
    }
    EXPECT_NEAR(largest, Tutorial::kPulseScale, 0.01f);
    EXPECT_LT(smallest_after_peak, 1.05f);
}

// The arrow is a child of the player and would turn with it, so its direction has to be set again
// in world terms after the player turns.
TEST_F(TutorialTest, TheArrowPointsAcrossTheGroundWhateverTheWorkersTurn) {
    InitTutorial(SpawnerObjects());
    // Called directly, which saves waiting a second for the sequence.
    tutorial_->OnEnablePlayer();
    const glm::vec3 first = spawners.front()->transform().position();
    for (float degrees : {0.0f, 90.0f, 200.0f}) {
        player->transform().SetRotation(engine::math::AngleAxis(degrees, {0, 1, 0}));
        Frame();
        EXPECT_LT(AngleTo(first), 0.5f) << degrees;
        EXPECT_NEAR(Arrow().transform().forward().y, 0.0f, 1e-4f);
    }
}

TEST_F(TutorialTest, OnlyTheFirstBreakOfTheFirstSpawnerMovesTheArrowOn) {
    InitTutorial(SpawnerObjects());
    tutorial_->OnEnablePlayer();
    ASSERT_EQ(tutorial_->target(), &spawners.front()->transform());
    // Another spawner's break must leave the target as it was.
    spawners.back()->NodeRuined.Raise();
    EXPECT_EQ(tutorial_->target(), &spawners.front()->transform());
    // Taken after Init, so it includes the tutorial's own handler. One fewer after the raise shows
    // that the handler removed itself, and later breaks cannot move the arrow on again.
    const size_t heard = spawners.front()->NodeRuined.Count();
    spawners.front()->NodeRuined.Raise();
    EXPECT_EQ(tutorial_->target(), &helper_->transform());
    EXPECT_EQ(spawners.front()->NodeRuined.Count(), heard - 1);
    Frame();
    EXPECT_LT(AngleTo(helper_->transform().position()), 0.5f);
}

TEST_F(TutorialTest, ATargetStraightAboveLeavesTheArrowsTurnAlone) {
    // With no spawners there is no first target, but the arrow is still made and can be enabled.
    InitTutorial({});
    tutorial_->OnEnablePlayer();
    Frame();
    EXPECT_EQ(tutorial_->target(), nullptr);
    const glm::quat unturned = Arrow().transform().rotation();
    Frames(5);
    EXPECT_EQ(Arrow().transform().rotation(), unturned);
    // The helper target moved right above the arrow: the ground direction is none.
    helper_->transform().SetPosition(Arrow().transform().position() + glm::vec3(0, 5, 0));
    // There is no spawner to raise the event here, so the handler is called directly. With the
    // height removed, the direction to the helper has no length, and there is nothing to turn
    // towards.
    tutorial_->OnNodeRuined();
    Frames(3);
    EXPECT_EQ(tutorial_->target(), &helper_->transform());
    EXPECT_EQ(Arrow().transform().rotation(), unturned);
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(TutorialTest, TheLevelsEndHidesTheArrowStopsItsPulseAndSavesTheFlag) {
    InitTutorial(SpawnerObjects());
    tutorial_->OnEnablePlayer();
    Frames(10);
    // The checks follow without a frame in between, so the tutorial must react within the EndLevel
    // call itself.
    data->EndLevel();
    EXPECT_FALSE(Arrow().activeSelf());
    EXPECT_EQ(tutorial_->target(), nullptr);
    // KillAll returns how many tweens it ended. Zero means that the pulse had already been
    // stopped.
    EXPECT_EQ(engine::Tweens::KillAll(Arrow().transform()), 0);
    EXPECT_TRUE(TutorialOffSaved());
}

TEST_F(TutorialTest, BeforeInitNothingHappensAndAGoneTutorialHearsNothing) {
    // Calls the handlers by hand and then raises the level's end. Before Init neither may save the
    // flag or touch the input.
    tutorial_->OnEnablePlayer();
    tutorial_->OnLevelEnded();
    data->EndLevel();
    EXPECT_FALSE(TutorialOffSaved());
    EXPECT_TRUE(shared_input_->Player().enabled());

    InitTutorial(SpawnerObjects());
    // After this the level data and the first spawner live on, so the tutorial's handlers must be
    // gone from both before the raises below.
    world().DestroyImmediate(&tutorial_->gameObject());
    data->EndLevel();
    spawners.front()->NodeRuined.Raise();
    EXPECT_FALSE(TutorialOffSaved());
    EXPECT_TRUE(Errors().empty()) << Errors();
}

TEST_F(TutorialTest, AFirstSpawnerObjectWithoutItsSpawnerIsOneErrorLine) {
    engine::Object* stray = world().CreateObject("Stray");
    // The second object does carry a spawner, yet the tutorial does not fall back to it: the
    // target stays null and one error is logged.
    InitTutorial({stray, &spawners.front()->gameObject()});
    EXPECT_EQ(tutorial_->target(), nullptr);
    EXPECT_EQ(log().ErrorCount(), 1u);
    tutorial_->OnEnablePlayer();
    Frames(3);
    EXPECT_TRUE(Arrow().activeSelf());
}

}  // namespace
