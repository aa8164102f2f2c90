/*
 * Drives audio sources through simulated frames and checks playback state, position, volume and
 * the event log. The fixture installs the audio module and boots one empty scene; tests then
 * create sources, step time in quarter seconds and read the source or the module's log. Play,
 * pause, stop and the end of a clip each show up both in the source's state and as log entries.
 * Because steps have a fixed size, expected results are exact frame counts.
 */
#include <memory>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/base/object.h"
#include "engine/base/time.h"
#include "engine/base/world.h"
#include "tests/support/case_name.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::AudioClip;
using engine::AudioEventKind;
using engine::AudioListener;
using engine::AudioSource;
using engine::Object;
using engine::Time;

constexpr double kStep = 0.25;  // exact in binary, so clip ends land on frame boundaries

class AudioTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        // Installed before the scene boots, so the module is in place by the time a test adds its
        // first source.
        engine::InstallAudioModule(world());
        BootEmptyScenes({"Main"});
    }
    AudioSource* Source(const char* name = "TempAudio", AudioClip* clip = nullptr) {
        auto* o = Object::Create(name);
        // Kept inactive while it is set up. Adding to an active object would activate the
        // component inside AddComponent, before play-on-awake could be switched off, and that
        // setting is on by default.
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(clip);
        o->SetActive(true);
        return s;
    }
    // Frames of kStep until the source stops playing; -1 when it still plays after `cap`.
    int FramesUntilSilent(AudioSource* s, int cap = 40) {
        for (int i = 1; i <= cap; ++i) {
            Frame(kStep);
            if (!s->isPlaying()) return i;
        }
        return -1;
    }
    engine::AudioLog& audioLog() { return engine::Audio::Module().log(); }

    // At pitch 1 and kStep per frame this clip lasts 4 frames, and the half-second one 2.
    AudioClip one_second{"Hit", 1.0f, 2, 44100};
    AudioClip half_second{"Coin", 0.5f};
};

TEST_F(AudioTest, APlayEndsAfterTheClipLengthOfUnscaledTime) {
    for (float scale : {1.0f, 0.0f, 0.5f, 4.0f}) {
        SCOPED_TRACE(scale);
        // The same frame counts must hold at each scale, 0 included, so a frozen game clock does
        // not hold sound back.
        Time::SetTimeScale(scale);
        AudioSource* s = Source("TempAudio", &one_second);
        s->Play();
        // Read before any step: the fourth frame from here brings the position to 1.0 s, ends the
        // play and puts the time back to 0.
        const int64_t started = Time::frameCount();
        EXPECT_TRUE(s->isPlaying());
        Frames(3, kStep);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->time(), 0.75f);
        Frame(kStep);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->time(), 0.0f);
        const auto& last = audioLog().entries().back();
        EXPECT_EQ(last.kind, AudioEventKind::End);
        EXPECT_EQ(last.clip, "Hit");
        EXPECT_EQ(last.frame, started + 4);
    }
}

// Expected frames are 1 s / (0.25 s * |pitch|): pitch 2 gives 2 and pitch 0.5 gives 8. A negative
// pitch counts by its magnitude, so -2 also gives 2. Pitch 0 never advances, so the helper runs
// into its cap of 40 frames and returns -1.
struct PitchCase {
    float pitch;
    int frames;  // of 0.25 s until a 1 s clip ends; -1 = never
};

class AudioPitch : public AudioTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(AudioPitch, PitchScalesThePlayLength) {
    AudioSource* s = Source("TempAudio", &one_second);
    s->SetPitch(GetParam().pitch);
    s->Play();
    EXPECT_EQ(FramesUntilSilent(s), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(All, AudioPitch,
                         ::testing::Values(PitchCase{1.0f, 4}, PitchCase{2.0f, 2},
                                           PitchCase{0.5f, 8}, PitchCase{-2.0f, 2},
                                           PitchCase{0.0f, -1}),
                         [](const auto& info) {
                             return rwtest::CaseName("pitch", info.param.pitch);
                         });

TEST_F(AudioTest, LoopingPlaysOnAndWraps) {
    AudioSource* s = Source("Ambient", &one_second);
    s->SetLoop(true);
    s->Play();
    // 10 * 0.25 = 2.5 s, which is two full passes of the clip plus 0.5 s. Wrapping round logs no
    // End event.
    Frames(10, kStep);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    EXPECT_EQ(audioLog().Count(AudioEventKind::End), 0u);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, OneShotsAreExtraVoicesTrackedApart) {
    AudioSource* s = Source("Player", &one_second);
    // Looping keeps the main clip going after both one-shots have ended, so the two kinds of voice
    // can be told apart.
    s->SetLoop(true);
    s->Play();
    s->PlayOneShot(&half_second, 0.5f);
    s->PlayOneShot(&half_second);
    EXPECT_EQ(s->oneShotCount(), 2);
    EXPECT_EQ(s->clip(), &one_second);
    // Two frames make 0.5 s, the whole length of each one-shot, while the main clip has only
    // reached its middle.
    Frames(2, kStep);
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_EQ(audioLog().Count(AudioEventKind::OneShotEnd, "Coin"), 2u);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f);

    // With no clip of its own, a source still reports playing while a one-shot sounds, but its
    // clip is not active. One-shots also run on unscaled time: with the scale at 0 this one still
    // ends after 2 frames.
    AudioSource* idle = Source("Idle");
    idle->PlayOneShot(&half_second);
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_FALSE(idle->isClipActive());
    Time::SetTimeScale(0.0f);
    EXPECT_EQ(FramesUntilSilent(idle), 2);
}

TEST_F(AudioTest, ListenerPauseFreezesSourcesWhichStillReportPlaying) {
    AudioSource* s = Source("Music", &one_second);
    AudioSource* ui = Source("Ui", &one_second);
    // The second source is the control: same clip and same start, but exempt from the listener's
    // pause.
    ui->SetIgnoreListenerPause(true);
    s->Play();
    ui->Play();
    Frames(2, kStep);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    // 2.5 s go by, far more than the 0.5 s both sources have left. The paused one keeps its
    // position and goes silent, yet still counts as playing.
    Frames(10, kStep);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    EXPECT_FLOAT_EQ(s->audibleVolume(), 0.0f);
    EXPECT_FALSE(ui->isPlaying());  // it ignored the pause and finished

    AudioListener::SetPause(false);
    EXPECT_FLOAT_EQ(s->audibleVolume(), 1.0f);
    // The remaining 0.5 s take 2 frames, so the play picks up where it was frozen.
    EXPECT_EQ(FramesUntilSilent(s), 2);
    EXPECT_EQ(audioLog().Count(AudioEventKind::ListenerPause), 1u);
    EXPECT_EQ(audioLog().Count(AudioEventKind::ListenerResume), 1u);
}

TEST_F(AudioTest, PlaysStartedWhileTheListenerIsPausedWaitForIt) {
    AudioListener::SetPause(true);
    AudioSource* s = Source("SoundObject", &half_second);
    // Accepted during the pause: the source reports playing at once but stays at 0, so its full 2
    // frames are still to come when the pause is lifted.
    s->Play();
    Frames(5, kStep);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    AudioListener::SetPause(false);
    EXPECT_EQ(FramesUntilSilent(s), 2);
}

TEST_F(AudioTest, MuteSilencesButStillAdvances) {
    AudioSource* s = Source("Muted", &one_second);
    s->SetMute(true);
    s->SetVolume(0.8f);
    s->Play();
    EXPECT_FLOAT_EQ(s->audibleVolume(), 0.0f);
    // Muting changes only what is heard; the clip takes its usual 4 frames.
    EXPECT_EQ(FramesUntilSilent(s), 4);
    s->SetMute(false);
    s->Play();
    AudioListener::SetVolume(0.5f);
    // Source volume times listener volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(s->audibleVolume(), 0.4f);
}

TEST_F(AudioTest, PauseFreezesAndPlayOrUnPauseResume) {
    AudioSource* s = Source("Music", &one_second);
    s->Play();
    Frames(2, kStep);
    s->Pause();
    // Unlike under a listener pause, a source paused by its own call does not report playing.
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    Frames(3, kStep);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    s->Play();  // resumes, does not restart
    EXPECT_EQ(audioLog().entries().back().kind, AudioEventKind::Resume);
    Frame(kStep);
    EXPECT_FLOAT_EQ(s->time(), 0.75f);
    // Pausing and unpausing with no frame between leaves the position at 0.75 s, so one frame
    // finishes the clip.
    s->Pause();
    s->UnPause();
    EXPECT_EQ(FramesUntilSilent(s), 1);
}

TEST_F(AudioTest, PlayOnAPlayingSourceRestartsAndStoppedSourcesStartFromTime) {
    AudioSource* s = Source("Music", &one_second);
    // A position set while stopped is where the next Play begins: from 0.75 s one frame is left.
    s->SetTime(0.75f);
    s->Play();
    EXPECT_EQ(FramesUntilSilent(s), 1);
    s->Play();
    Frames(2, kStep);
    // Called at 0.5 s into a running play, this goes back to 0, so the full 4 frames follow.
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_EQ(FramesUntilSilent(s), 4);
    // A time past the end is clamped to the clip's length, here 1 s.
    s->SetTime(7.0f);
    EXPECT_FLOAT_EQ(s->time(), 1.0f);
}

TEST_F(AudioTest, AnotherClipStopsThePlayButNotItsOneShots) {
    AudioSource* s = Source("Music", &one_second);
    s->Play();
    s->PlayOneShot(&half_second);
    Frame(kStep);
    // The main play stops and rewinds, and its Stop event carries the old clip's name. The
    // one-shot, 0.25 s in, keeps going.
    s->SetClip(&half_second);
    EXPECT_FALSE(s->isClipActive());
    EXPECT_EQ(s->oneShotCount(), 1);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_EQ(audioLog().Count(AudioEventKind::Stop, "Hit"), 1u);
}

TEST_F(AudioTest, ActivationPlaysOnAwakeAndDeactivationStops) {
    auto* o = Object::Create("Ambient");
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->SetClip(&one_second);
    s->SetLoop(true);
    // Play-on-awake was left at its default, so activation alone starts the clip.
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    o->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audioLog().Count(AudioEventKind::Stop, "Hit"), 1u);

    // On an inactive object Play starts nothing and logs a warning that names the object. The null
    // one-shot below logs an error, and the warning does not count towards that total.
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "Ambient"));
    s->PlayOneShot(nullptr);
    EXPECT_EQ(log().ErrorCount(), 1u);
}

TEST_F(AudioTest, DestroyedSourcesDropOutOfTheMix) {
    AudioSource* s = Source("TempAudio", &one_second);
    s->Play();
    engine::Destroy(&s->gameObject());
    // Destroy is deferred, so a frame must pass before the module stops tracking the source.
    Frame(kStep);
    EXPECT_EQ(engine::Audio::Module().trackedCount(), 0u);
    // 2 s is longer than the clip, so an End event would have appeared by now if the source were
    // still being mixed.
    Frames(8, kStep);
    EXPECT_EQ(audioLog().Count(AudioEventKind::End), 0u);
}

TEST_F(AudioTest, ATemplateCopyTakesSettingsNotPlayback) {
    engine::AudioMixerGroup sfx("Sfx");
    Object* prefab = Object::CreateTemplate("SoundObject");
    auto* original = prefab->AddComponent<AudioSource>();
    original->SetClip(&one_second);
    original->SetVolume(0.3f);
    // Otherwise the copy would start playing on activation, and the last check could not show that
    // playback is not copied.
    original->SetPlayOnAwake(false);
    original->SetOutputAudioMixerGroup(&sfx);
    auto* copy = engine::Instantiate(*prefab)->GetComponent<AudioSource>();
    EXPECT_EQ(copy->clip(), &one_second);
    EXPECT_FLOAT_EQ(copy->volume(), 0.3f);
    EXPECT_EQ(copy->outputAudioMixerGroup(), &sfx);
    EXPECT_FALSE(copy->isPlaying());
}

TEST_F(AudioTest, SettersClampToTheirRanges) {
    // Each value lies outside one end of its range and must come back as that end, for example
    // pitch -9 as -3.
    AudioSource* s = Source();
    s->SetVolume(1.5f);
    s->SetPitch(-9.0f);
    s->SetPanStereo(2.0f);
    s->SetSpatialBlend(-1.0f);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    EXPECT_FLOAT_EQ(s->pitch(), -3.0f);
    EXPECT_FLOAT_EQ(s->panStereo(), 1.0f);
    EXPECT_FLOAT_EQ(s->spatialBlend(), 0.0f);
    AudioListener::SetVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(AudioTest, TheLogRecordsFramesClipsAndSources) {
    AudioSource* s = Source("TempAudio", &half_second);
    Frame(kStep);
    s->Play();
    Frames(2, kStep);
    const auto& entries = audioLog().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, AudioEventKind::Play);
    EXPECT_EQ(entries[0].source, "TempAudio");
    // A half-second clip ends 2 frames of 0.25 s after its Play. Exactly two entries also means
    // that creating the source logged nothing.
    EXPECT_EQ(entries[0].frame + 2, entries[1].frame);
    EXPECT_EQ(engine::ToString(entries[1].kind), "End");
}

TEST(AudioLogTest, DropsTheOldestBeyondItsCapacity) {
    engine::AudioLog log;
    // Records clips named from "0" up, three more than fit. "0", "1" and "2" are pushed out, which
    // leaves "3" in front.
    for (size_t i = 0; i < engine::AudioLog::kCapacity + 3; ++i)
        log.Record(AudioEventKind::Play, std::to_string(i), "s");
    EXPECT_EQ(log.entries().size(), engine::AudioLog::kCapacity);
    EXPECT_EQ(log.entries().front().clip, "3");
}

}  // namespace
