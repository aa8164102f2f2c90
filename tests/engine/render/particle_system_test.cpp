/*
 * Runs particle systems through whole frames and checks when they count as playing, emitting,
 * paused or stopped. Systems are built by a helper that sets them up while inactive, then tests
 * call Play, advance frames of a fixed length and look at the state. Frame lengths are binary
 * fractions such as 0.25 and 0.125, so the sums are exact and the frame counts can be too.
 */
#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/render/particle_system.h"
#include "tests/engine/render/render_test_support.h"
#include "tests/support/case_name.h"

namespace {

using engine::ParticleSystem;
using engine::Time;

class ParticleSystemTest : public rwtest::RenderTest {
protected:
    ParticleSystem* Make(float duration, bool loop) {
        auto* o = engine::Object::Create("Burst");
        // Settings are made while the object is inactive so that activation, the moment
        // play-on-awake acts, already sees the final values.
        o->SetActive(false);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->SetDuration(duration);
        ps->SetLoop(loop);
        ps->SetPlayOnAwake(false);
        o->SetActive(true);
        return ps;
    }
    // Frames of `dt` until the system stops (capped).
    int FramesUntilStopped(ParticleSystem* ps, double dt, int cap = 200) {
        // The frame in which the system stops is counted, so a 1 s system with 0.25 s frames gives
        // 4. A result of -1 means it was still playing at the cap.
        for (int i = 1; i <= cap; ++i) {
            Frame(dt);
            if (!ps->isPlaying()) return i;
        }
        return -1;
    }
};

struct ScaleCase {
    float time_scale;
    bool unscaled;
    int frames;  // 0.25 s frames until a 1 s system stops; -1 = never
};

class ParticleDuration : public ParticleSystemTest,
                         public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ParticleDuration, EndsAfterItsDurationOfGameTime) {
    const ScaleCase& c = GetParam();
    ParticleSystem* ps = Make(1.0f, false);
    ps->SetUseUnscaledTime(c.unscaled);
    // Set before Play, so the scale holds from the first frame.
    Time::SetTimeScale(c.time_scale);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(FramesUntilStopped(ps, 0.25, 40), c.frames);
}

// Each frame adds 0.25 s times the scale: at 0.5 that is 0.125 s, so 1 s takes 8 frames. At scale
// 0 only the system on unscaled time advances.
INSTANTIATE_TEST_SUITE_P(All, ParticleDuration,
                         ::testing::Values(ScaleCase{1.0f, false, 4}, ScaleCase{0.5f, false, 8},
                                           ScaleCase{2.0f, false, 2}, ScaleCase{0.0f, false, -1},
                                           ScaleCase{0.0f, true, 4}),
                         [](const auto& info) {
                             return rwtest::CaseName("time scale", info.param.time_scale,
                                                     info.param.unscaled ? "unscaled" : "scaled");
                         });

TEST_F(ParticleSystemTest, LoopingKeepsPlayingUntilStopped) {
    ParticleSystem* ps = Make(0.5f, true);
    ps->Play();
    Frames(10, 0.125);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0.25f);  // 1.25 s into a 0.5 s cycle
    // No lifetime was set here and nothing lingers, so the stop takes effect at once.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, LingeringParticlesKeepItPlayingUntilTheirLifetimeOrAClear) {
    ParticleSystem* ps = Make(1.0f, false);
    ps->SetStartLifetime(0.5f);
    ps->Play();
    // Four frames use up the 1 s duration and end emission, but particles with a 0.5 s lifetime
    // keep the system playing for two more.
    Frames(4, 0.25);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    Frames(2, 0.25);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    // A plain stop only ends emission, even with no frame since Play, so it takes a clear,
    // separate or as part of the stop, to end playing at once.
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying());  // particles live out their lifetime
    ps->Clear();
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
    ParticleSystem* ps = Make(1.0f, false);
    ps->Play();
    Frames(2, 0.25);
    ps->Pause();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isPaused());
    // These 2.5 s would outlast the 1 s duration if the clock still ran. The time stays at 0.5 s,
    // which leaves two frames of 0.25 s after resuming.
    Frames(10, 0.25);
    ps->Play();
    EXPECT_FLOAT_EQ(ps->time(), 0.5f);
    EXPECT_EQ(FramesUntilStopped(ps, 0.25), 2);
}

TEST_F(ParticleSystemTest, ChildrenFollowAndDeactivationStops) {
    ParticleSystem* parent = Make(1.0f, false);
    ParticleSystem* child = Make(1.0f, false);
    child->transform().SetParent(&parent->transform());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    // Play reached the child through the hierarchy; passing false limits this stop to the parent.
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    parent->gameObject().SetActive(false);
    EXPECT_FALSE(child->isPlaying());
    // Set while the child is inactive through its parent, so it acts on reactivation. The parent
    // has it off and stays stopped, which shows the child started by itself.
    child->SetPlayOnAwake(true);
    parent->gameObject().SetActive(true);
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FALSE(parent->isPlaying());
}

TEST_F(ParticleSystemTest, ACopyTakesTheSettingsButNotThePlayState) {
    ParticleSystem* ps = Make(3.0f, false);
    ps->Play();
    // The source is playing when it is copied, so a copied play state would show up here.
    auto* copy = engine::Instantiate(ps->gameObject())->GetComponent<ParticleSystem>();
    EXPECT_FLOAT_EQ(copy->duration(), 3.0f);
    EXPECT_FALSE(copy->isPlaying());
}

}  // namespace
