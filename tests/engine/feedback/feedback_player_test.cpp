/*
 * Pins down how a FeedbackPlayer schedules and runs its effects. A test fills the effects list,
 * calls Play and steps frames of 0.25 s, then looks at the event trace, at the objects acted on or
 * at requests caught on the static event bus. Effects due at time zero run inside Play, later ones
 * on the frame that reaches their start time. The second half covers runs that are cut short:
 * restart, Stop, deactivation, and targets or players destroyed on the way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/feedback/floating_text.h"
#include "engine/render/particle_system.h"
#include "tests/engine/feedback/feedback_test_support.h"
#include "tests/support/lifecycle_recorder.h"

namespace {

using engine::FeedbackKind;
using engine::FeedbackPlayer;
using feedbacktest::FeedbackTest;
using ::testing::ElementsAre;

// The list is deliberately out of order. Effects run by start time, and a negative start runs
// inside Play ahead of those at zero. Equal starts keep their list order, so "half-a" comes before
// "half-b".
TEST_F(FeedbackTest, TimeZeroEffectsRunInsidePlayAndLaterOnesOnTheirFrame) {
    FeedbackPlayer* player = MakePlayer();
    player->effects = {GameEvent("half-a", 0.5f), GameEvent("zero", 0.0f),
                       GameEvent("quarter", 0.25f), GameEvent("half-b", 0.5f),
                       GameEvent("early", -1.0f)};
    // Two frames pass before Play so that start times are seen to count from the call and not from
    // world start: 0.25 s lands on frame 3 and 0.5 s on frame 4.
    Quarters(2);
    player->Play();
    EXPECT_THAT(trace, ElementsAre("2:event early", "2:event zero"));
    EXPECT_TRUE(player->IsPlaying());
    Quarters(1);
    EXPECT_THAT(trace, ElementsAre("2:event early", "2:event zero", "3:event quarter"));
    Quarters(1);
    EXPECT_THAT(trace, ElementsAre("2:event early", "2:event zero", "3:event quarter",
                                   "4:event half-a", "4:event half-b"));
    EXPECT_FALSE(player->IsPlaying());
    // The extra frames would show an effect that fired twice or a run that began again.
    Quarters(4);
    EXPECT_EQ(trace.size(), 5u);
}

// Play is called from another component's OnFrame, in the middle of frame 1. The 0.25 s of that
// frame must not count towards the run, or "quarter" would already fire in frame 1 instead of
// frame 2.
TEST_F(FeedbackTest, PlayedDuringAFrameCountsFromThatFrame) {
    FeedbackPlayer* player = MakePlayer();
    player->effects = {GameEvent("zero", 0.0f), GameEvent("quarter", 0.25f)};
    auto recorder_trace = std::make_shared<rwtest::Trace>();
    auto* caller = engine::Object::Create("Caller")->AddComponent<rwtest::LifecycleRecorder>(
        recorder_trace, "caller");
    bool played = false;
    caller->on_call = [&](const std::string& call) {
        // Without the flag, each OnFrame would call Play again, restart the run and raise "zero"
        // once more.
        if (call == "OnFrame" && !played) {
            played = true;
            player->Play();
        }
    };
    Quarters(1);
    EXPECT_THAT(trace, ElementsAre("1:event zero"));
    Quarters(1);
    EXPECT_THAT(trace, ElementsAre("1:event zero", "2:event quarter"));
}

TEST_F(FeedbackTest, InactiveEffectsAreSkippedAndLabelsSwitchThem) {
    auto* fall = engine::Object::Create("Fall");
    auto* puddle = engine::Object::Create("Puddle");
    auto* pipe = engine::Object::Create("Pipe");
    // The objects start inactive, so a skipped SetActive effect shows as an object that is still
    // off.
    for (auto* o : {fall, puddle, pipe})
        o->SetActive(false);
    FeedbackPlayer* player = MakePlayer();
    player->effects = {
        SetActive(pipe, true, 0.0f), SetActive(fall, true, 0.5f, "OnGameobjectWaterFall"),
        SetActive(puddle, true, 0.5f, "OnGameobjectPuddle"), GameEvent("open next", 0.6f)};
    // The return value is the number of effects that carry the label; a label that nothing uses
    // gives 0 and is no error.
    EXPECT_EQ(player->SetActiveByLabel("OnGameobjectWaterFall", false), 1);
    EXPECT_EQ(player->SetActiveByLabel("OnGameobjectPuddle", false), 1);
    EXPECT_EQ(player->SetActiveByLabel("Nothing", false), 0);
    player->Play();
    // Frames end at 0.25, 0.5 and 0.75 s, so the effect at 0.6 s runs on the third.
    Quarters(3);
    EXPECT_TRUE(pipe->activeSelf());
    EXPECT_FALSE(fall->activeSelf());
    EXPECT_FALSE(puddle->activeSelf());
    EXPECT_THAT(trace, ElementsAre("3:event open next"));
    EXPECT_FALSE(player->FindByLabel("OnGameobjectPuddle")->active) << "the flags stay off";
}

TEST_F(FeedbackTest, FloatingTextSpawnsTheTextSetByCode) {
    auto* spawner = engine::Object::Create("Spawner");
    spawner->transform().SetPosition({1.0f, 0.0f, 2.0f});
    FeedbackPlayer* player = spawner->AddComponent<FeedbackPlayer>();
    auto text = Effect(FeedbackKind::FloatingText, 0.0f);
    text.offset = {0.0f, 1.5f, 0.0f};
    text.lifetime = 0.5f;
    // The text effect is placed second, so FindFirst has to search by kind and cannot just return
    // the front of the list.
    player->effects = {GameEvent("first", 0.0f), text};
    std::vector<engine::FloatingTextRequest> shown;
    engine::FeedbackEvents::FloatingText().Add(
        [&](const engine::FloatingTextRequest& r) { shown.push_back(r); });
    EXPECT_EQ(player->FindFirst(FeedbackKind::FloatingText), &player->effects[1]);
    EXPECT_EQ(player->FindFirst(FeedbackKind::Sound), nullptr);
    // The text is set before Play because the request is raised inside Play. The call reports
    // whether there was a floating text effect to change; the player without effects at the end of
    // the test gets false.
    ASSERT_TRUE(player->SetFloatingText("+ 3"));
    player->Play();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "+ 3");
    // The owner's position plus the offset: (1, 0, 2) + (0, 1.5, 0) = (1, 1.5, 2).
    EXPECT_EQ(shown[0].position, glm::vec3(1.0f, 1.5f, 2.0f));
    auto* view = world().FindFirstOfType<engine::FloatingTextView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text, "+ 3");
    EXPECT_EQ(view->transform().position(), glm::vec3(1.0f, 1.5f, 2.0f));
    // Three frames make 0.75 s, which is past the lifetime of 0.5 s.
    Quarters(3);
    EXPECT_EQ(world().FindFirstOfType<engine::FloatingTextView>(), nullptr) << "gone after 0.5 s";
    EXPECT_FALSE(MakePlayer("Empty")->SetFloatingText("x"));
}

// A sound can be given by clip reference or by name. Either way the player raises a request on the
// bus, and the listener here stands in for whatever would play it.
TEST_F(FeedbackTest, SoundEffectsRaiseTheBusEvent) {
    engine::AudioClip clip("hitAxe", 0.2f);
    engine::AudioMixerGroup group("Effects");
    FeedbackPlayer* player = MakePlayer();
    auto by_ref = Effect(FeedbackKind::Sound, 0.0f);
    by_ref.clip = &clip;
    by_ref.mixerGroup = &group;
    by_ref.volume = 0.5f;
    by_ref.pitch = 1.25f;
    auto by_name = Effect(FeedbackKind::Sound, 0.25f);
    by_name.clipName = "take";
    player->effects = {by_ref, by_name};
    std::vector<engine::SoundEffectRequest> sounds;
    engine::FeedbackEvents::SoundEffect().Add(
        [&](const engine::SoundEffectRequest& r) { sounds.push_back(r); });
    player->Play();
    Quarters(1);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].clip.get(), &clip);
    // The effect itself set no clipName; the request takes the name from the referenced clip.
    EXPECT_EQ(sounds[0].clipName, "hitAxe");
    EXPECT_EQ(sounds[0].mixerGroup.get(), &group);
    EXPECT_FLOAT_EQ(sounds[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(sounds[0].pitch, 1.25f);
    // A sound given by name leaves the clip empty, so a listener has to be ready to look the name
    // up.
    EXPECT_FALSE(sounds[1].clip);
    EXPECT_EQ(sounds[1].clipName, "take");
}

TEST_F(FeedbackTest, TweenEffectsPlayOnTheTargetAndKeepThePlayerBusy) {
    auto* visual = engine::Object::Create("Visual");
    auto* connector = engine::Object::Create("Connector");
    FeedbackPlayer* player = MakePlayer();
    auto grow = Effect(FeedbackKind::Tween, 0.0f);
    grow.target = visual;
    grow.tween = engine::FeedbackTween::Scale;
    grow.useFrom = true;
    grow.from = glm::vec3(0.0f);
    grow.to = glm::vec3(1.0f);
    grow.duration = 0.5f;
    grow.ease = "Linear";
    auto drop = Effect(FeedbackKind::Tween, 0.25f);
    drop.target = connector;
    drop.tween = engine::FeedbackTween::LocalMove;
    drop.useFrom = true;
    drop.from = {0.0f, 6.0f, 0.0f};
    drop.to = {0.0f, 1.0f, 0.0f};
    drop.duration = 0.5f;
    player->effects = {grow, drop};
    player->Play();
    EXPECT_EQ(visual->transform().localScale(), glm::vec3(0.0f)) << "from is set at once";
    Quarters(1);
    // Linear and 0.25 s into 0.5 s gives exactly half of the way from 0 to 1.
    EXPECT_EQ(visual->transform().localScale(), glm::vec3(0.5f));
    // The move starts on this frame, so it still shows its "from" value.
    EXPECT_EQ(connector->transform().localPosition().y, 6.0f);
    Quarters(1);
    EXPECT_EQ(visual->transform().localScale(), glm::vec3(1.0f));
    EXPECT_TRUE(player->IsPlaying()) << "the move runs until 0.75 s";
    // The move sets no ease, so its position is checked only once it is over, at 1.0 s, where the
    // curve no longer matters.
    Quarters(2);
    EXPECT_EQ(connector->transform().localPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(player->IsPlaying());
}

// A misspelt ease must not cost the effect: the error names the word, and the tween still reaches
// its end value after its 0.25 s.
TEST_F(FeedbackTest, UnknownEaseIsReportedAndTheDefaultUsed) {
    auto* visual = engine::Object::Create("Visual");
    FeedbackPlayer* player = MakePlayer();
    auto e = Effect(FeedbackKind::Tween, 0.0f, "grow");
    e.target = visual;
    e.to = glm::vec3(2.0f);
    e.duration = 0.25f;
    e.ease = "Wobbly";
    player->effects = {e};
    player->Play();
    Quarters(1);
    EXPECT_EQ(visual->transform().localScale(), glm::vec3(2.0f));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Wobbly"));
}

// The three effects run in order: one that counts, one that throws and one due a second later. The
// exception ends up in the log and the run goes on, so "won" still arrives.
TEST_F(FeedbackTest, InvokeCallsBoundOperationsAndAThrowDoesNotStopTheRest) {
    auto* village = engine::Object::Create("Village")->AddComponent<feedbacktest::Village>();
    FeedbackPlayer* player = MakePlayer();
    auto light = Effect(FeedbackKind::Invoke, 0.0f);
    ASSERT_TRUE(light.action.AddDesignerListener({village, "OnLightVillage"}));
    auto boom = Effect(FeedbackKind::Invoke, 0.0f);
    ASSERT_TRUE(boom.action.AddDesignerListener({village, "Explode"}));
    auto announce = Effect(FeedbackKind::Invoke, 1.0f);
    // Static mode stores the argument with the listener, so Announce receives "won" although the
    // effect passes nothing itself.
    ASSERT_TRUE(announce.action.AddDesignerListener(
        {village, "Announce", engine::ListenerArgMode::Static, std::string("won")}));
    player->effects = {light, boom, announce};
    player->Play();
    EXPECT_EQ(village->lit, 1);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "village exploded"));
    // At 0.75 s the effect due at 1.0 s must not have run yet; the single frame further down
    // completes the second.
    Quarters(3);
    EXPECT_EQ(village->last, "");
    Quarters(1);
    EXPECT_EQ(village->last, "won");
}

TEST_F(FeedbackTest, ParticlesActivateTheirObjectAndPlay) {
    auto* fx = engine::Object::Create("HitFx");
    auto* system = fx->AddComponent<engine::ParticleSystem>();
    // With play on awake left on, activating the object could start the system by itself, and the
    // last check would not prove that the effect plays it.
    system->SetPlayOnAwake(false);
    fx->SetActive(false);
    FeedbackPlayer* player = MakePlayer();
    auto e = Effect(FeedbackKind::Particles, 0.0f);
    e.target = fx;
    player->effects = {e};
    player->Play();
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_TRUE(system->isPlaying());
}

TEST_F(FeedbackTest, EffectsWithoutTargetActOnTheOwner) {
    auto* owner = engine::Object::Create("Owner");
    FeedbackPlayer* player = MakePlayer();
    // A null target stands for the owner given to Initialize. The player's own object is a
    // different one here and has to stay active.
    player->effects = {SetActive(nullptr, false, 0.0f)};
    player->Initialize(owner);
    player->Play();
    EXPECT_FALSE(owner->activeSelf());
    EXPECT_TRUE(player->gameObject().activeSelf());
}

// A target that was set and then destroyed is not the same as one left null: it gives an error and
// the effect is skipped, while the next effect of the same frame still runs.
TEST_F(FeedbackTest, DestroyedTargetIsReportedAndSkipped) {
    auto* target = engine::Object::Create("Target");
    FeedbackPlayer* player = MakePlayer();
    player->effects = {SetActive(target, false, 0.25f), GameEvent("after", 0.25f)};
    player->Play();
    // The target is destroyed after Play and before the effect is due, so the player has to check
    // it at the time of use.
    engine::DestroyImmediate(target);
    Quarters(1);
    // Had the effect fallen back to the player's object, its value of false would have switched
    // that object off.
    EXPECT_TRUE(player->gameObject().activeSelf()) << "never redirected to the owner";
    EXPECT_THAT(trace, ElementsAre("1:event after"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "is gone"));
}

TEST_F(FeedbackTest, PlayAgainStartsOverAndStopDropsEverythingPending) {
    auto* visual = engine::Object::Create("Visual");
    FeedbackPlayer* player = MakePlayer();
    auto grow = Effect(FeedbackKind::Tween, 0.0f);
    grow.target = visual;
    grow.to = glm::vec3(3.0f);
    grow.duration = 1.0f;
    player->effects = {grow, GameEvent("late", 0.5f)};
    player->Play();
    Quarters(1);
    // The first run had "late" due on frame 2. Playing again on frame 1 moves it to frame 3, which
    // is the one entry the trace may hold.
    player->Play();  // the first run's "late" is dropped
    Quarters(2);
    EXPECT_THAT(trace, ElementsAre("3:event late"));
    // This third run starts on frame 3 and is stopped on frame 4, one frame before its "late"
    // would come.
    player->Play();
    Quarters(1);
    player->Stop();
    const glm::vec3 held = visual->transform().localScale();
    // Four more frames are enough for the one-second tween to finish, so an unchanged scale shows
    // that it was killed and not just slow.
    Quarters(4);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(trace.size(), 1u);
    EXPECT_EQ(visual->transform().localScale(), held) << "its tweens are killed";
}

// Deactivating the object drops what is pending. Play on an inactive player then gives a warning
// and starts no run, so a caller has to activate the object first.
TEST_F(FeedbackTest, DeactivatingThePlayerStopsIt) {
    FeedbackPlayer* player = MakePlayer();
    player->effects = {GameEvent("late", 0.5f)};
    player->Play();
    player->gameObject().SetActive(false);
    Quarters(4);
    EXPECT_TRUE(trace.empty());
    player->Play();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "not active"));
    EXPECT_FALSE(player->IsPlaying());
}

// Both effects are due on the same frame and "hide" comes first in the list. The player has to
// check its own state between two effects, or "light" would still run after the object went
// inactive.
TEST_F(FeedbackTest, EffectThatDeactivatesThePlayerEndsTheRun) {
    auto* village = engine::Object::Create("Village")->AddComponent<feedbacktest::Village>();
    FeedbackPlayer* player = MakePlayer();
    auto hide = Effect(FeedbackKind::Invoke, 0.25f);
    ASSERT_TRUE(hide.action.AddDesignerListener(
        {&player->gameObject(), "SetActive", engine::ListenerArgMode::Static, false}));
    auto light = Effect(FeedbackKind::Invoke, 0.25f);
    ASSERT_TRUE(light.action.AddDesignerListener({village, "OnLightVillage"}));
    player->effects = {hide, light};
    player->Play();
    Quarters(2);
    EXPECT_EQ(village->lit, 0);
    EXPECT_FALSE(player->IsPlaying());
}

// The player is destroyed by a listener of its own event while it works through the effects of one
// frame. It must not touch its members after the raise; "after" missing from the trace shows that
// the loop ended there.
TEST_F(FeedbackTest, EffectThatDestroysThePlayerEndsTheRunSafely) {
    FeedbackPlayer* player = MakePlayer();
    // Fetched before Play and captured by value, because the listener needs the object itself and
    // the player pointer is dead once the object is destroyed.
    engine::Object* self = &player->gameObject();
    player->effects = {GameEvent("boom", 0.25f), GameEvent("after", 0.25f)};
    engine::FeedbackEvents::GameEvent().Add([self](const std::string& name) {
        if (name == "boom") engine::DestroyImmediate(self);
    });
    player->Play();
    Quarters(2);
    EXPECT_THAT(trace, ElementsAre("1:event boom"));
}

TEST_F(FeedbackTest, EventAccessorsWithoutTheModuleReport) {
    // With this second world in place the static accessors look there, where no feedback module
    // was installed. Raising an event then logs an error and does not crash.
    engine::World other;
    engine::FeedbackEvents::RaiseGameEvent("nobody");
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "not installed"));
}

}  // namespace
