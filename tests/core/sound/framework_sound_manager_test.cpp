#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/sound/framework_sound_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/base/time.h"
#include "engine/data/content.h"
#include "engine/engine_modules.h"
#include "engine/events/bindable_ops.h"
#include "engine/feedback/feedback_events.h"
#include "engine/save/persistent_data.h"
#include "tests/support/data_folder_test.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;

class FrameworkSoundTest : public rwtest::DataFolderTest {
protected:
    FrameworkSoundTest() : DataFolderTest("rw-fwsound") { Install(); }
    // The world goes before the clips its sources play.
    ~FrameworkSoundTest() override { world_.reset(); }
    void Install() override { BootEmptyScenes({"Main"}); }
    // The next run of the application over the same data folder.
    void Restart() { NewRun(); }
    FrameworkSoundManager& Start() {
        FrameworkSoundManager::StartupAction();
        FrameworkSoundManager* manager = FrameworkSoundManager::Instance();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    AudioClip* Clip(const std::string& name, float seconds) {
        clips_.push_back(std::make_unique<AudioClip>(name, seconds));
        return clips_.back().get();
    }
    std::vector<AudioSource*> TempSources() const {
        std::vector<AudioSource*> out;
        for (AudioSource* source : world_->FindAllOfType<AudioSource>())
            if (source->gameObject().name() == "TempAudio") out.push_back(source);
        return out;
    }
    size_t TempObjects() const { return TempSources().size(); }
    std::filesystem::path SettingsFile() const {
        return folder() / "FrameworkSound" / "sound.settings";
    }

    std::vector<std::unique_ptr<AudioClip>> clips_;
};

TEST_F(FrameworkSoundTest, StartupCreatesRootSingletonWithDefaultsAndLogsInit) {
    FrameworkSoundManager& manager = Start();
    EXPECT_EQ(manager.gameObject().name(), "[Qorv] FrameworkSoundManager");
    ASSERT_NE(manager.transform().parent(), nullptr);
    EXPECT_EQ(manager.transform().parent()->gameObject().name(), "[Qorv] Singletons");
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "Sound Manager Init"));
    EXPECT_TRUE(manager.IsMusicOn());
    EXPECT_TRUE(manager.IsSfxOn());
    EXPECT_FLOAT_EQ(manager.MusicVolume, 0.3f);
    EXPECT_FLOAT_EQ(manager.SfxVolume, 1.0f);
    EXPECT_TRUE(manager.MuteSfxOnPause);
    EXPECT_FALSE(manager.IsBackgroundMusicInScene());
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(FrameworkSoundTest, EffectsOffOrNoClipCreatesNothing) {
    FrameworkSoundManager& manager = Start();
    AudioClip* clip = Clip("hit", 0.5f);
    struct Case {
        bool sfx_on;
        bool with_clip;
    };
    for (Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        SCOPED_TRACE(testing::Message() << "sfx " << c.sfx_on << " clip " << c.with_clip);
        manager.SetIsSfxOn(c.sfx_on);
        AudioClip* used = c.with_clip ? clip : nullptr;
        EXPECT_EQ(manager.PlaySound(used, glm::vec3(1.0f), false), nullptr);
        EXPECT_EQ(manager.PlaySound(used, glm::vec3(1.0f), 1.0f, 0.0f, 0.0f, 1.0f, true, nullptr,
                                    nullptr),
                  nullptr);
        EXPECT_EQ(TempObjects(), 0u);
        EXPECT_TRUE(manager.loopingSounds().empty());
    }
}

TEST_F(FrameworkSoundTest, OneShotObjectEndsAfterItsPlayTimeLoopingOneStaysUntilStopped) {
    FrameworkSoundManager& manager = Start();
    AudioSource* shot = manager.PlaySound(Clip("hit", 0.5f), glm::vec3(2.0f, 0.0f, 0.0f), false);
    AudioSource* loop = manager.PlaySound(Clip("hum", 0.2f), glm::vec3(0.0f), true);
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(shot->gameObject().name(), "TempAudio");
    EXPECT_EQ(shot->transform().position(), glm::vec3(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(shot->gameObject().scene(), world().activeScene());
    EXPECT_TRUE(shot->isPlaying());
    EXPECT_FLOAT_EQ(shot->volume(), 1.0f);
    engine::Ref<AudioSource> shot_ref(shot);
    engine::Ref<AudioSource> loop_ref(loop);

    Frames(3, 0.1);
    EXPECT_TRUE(shot_ref) << "0.3 s of a 0.5 s clip";
    Frames(3, 0.1);
    EXPECT_FALSE(shot_ref);
    ASSERT_TRUE(loop_ref);
    EXPECT_EQ(manager.loopingSounds(), std::vector<AudioSource*>{loop});

    manager.StopLoopingSound(loop);
    Frame();
    EXPECT_FALSE(loop_ref);
    EXPECT_TRUE(manager.loopingSounds().empty());
}

TEST_F(FrameworkSoundTest, FullFormSetsEveryLevelAndNeverDestroysAReuseSource) {
    FrameworkSoundManager& manager = Start();
    manager.SfxVolume = 0.5f;
    engine::AudioMixerGroup group("Effects");
    AudioSource* own = engine::Object::Create("Speaker")->AddComponent<AudioSource>();
    AudioSource* result = manager.PlaySound(Clip("ding", 0.1f), glm::vec3(0.0f, 3.0f, 0.0f), 0.5f,
                                            -0.25f, 0.75f, 0.8f, false, own, &group);
    ASSERT_EQ(result, own);
    EXPECT_EQ(own->transform().position(), glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_FLOAT_EQ(own->pitch(), 0.5f);
    EXPECT_FLOAT_EQ(own->panStereo(), -0.25f);
    EXPECT_FLOAT_EQ(own->spatialBlend(), 0.75f);
    EXPECT_FLOAT_EQ(own->volume(), 0.4f);
    EXPECT_EQ(own->outputAudioMixerGroup(), &group);
    EXPECT_TRUE(own->isPlaying());
    EXPECT_EQ(TempObjects(), 0u);
    engine::Ref<AudioSource> own_ref(own);
    Frames(10, 0.1);
    EXPECT_TRUE(own_ref);
}

TEST_F(FrameworkSoundTest, SlowedOneShotLivesUntilItsSoundHasEnded) {
    FrameworkSoundManager& manager = Start();
    engine::Ref<AudioSource> shot(manager.PlaySound(Clip("ding", 0.3f), glm::vec3(0.0f), 0.5f, 0.0f,
                                                    0.0f, 1.0f, false, nullptr, nullptr));
    ASSERT_TRUE(shot);
    Frames(5, 0.1);
    EXPECT_TRUE(shot) << "0.3 s at half pitch plays for 0.6 s";
    Frames(2, 0.1);
    EXPECT_FALSE(shot);
}

// Audio plays on unscaled time, so the game's time scale neither cuts a one-shot short nor keeps
// its object after the sound has ended.
class FrameworkSoundTimeScaleTest : public FrameworkSoundTest,
                                    public ::testing::WithParamInterface<float> {};

TEST_P(FrameworkSoundTimeScaleTest, OneShotEndsAfterItsClipOfUnscaledTime) {
    FrameworkSoundManager& manager = Start();
    engine::Time::SetTimeScale(GetParam());
    engine::Ref<AudioSource> both[] = {
        engine::Ref<AudioSource>(manager.PlaySound(Clip("boom", 1.0f), glm::vec3(0.0f), false)),
        engine::Ref<AudioSource>(manager.PlaySound(Clip("boom", 1.0f), glm::vec3(0.0f), 1.0f, 0.0f,
                                                   0.0f, 1.0f, false, nullptr, nullptr))};
    Frames(9, 0.1);
    for (const auto& shot : both) {
        ASSERT_TRUE(shot) << "0.9 s of a 1 s effect";
        EXPECT_TRUE(shot->isPlaying());
    }
    Frames(2, 0.1);
    for (const auto& shot : both)
        EXPECT_FALSE(shot);
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameworkSoundTimeScaleTest, ::testing::Values(2.0f, 0.5f, 0.0f),
                         [](const auto& info) {
                             return "Scale" + std::to_string(static_cast<int>(info.param * 10));
                         });

TEST_F(FrameworkSoundTest, SwitchesSurviveARestart) {
    struct Case {
        const char* name;
        void (FrameworkSoundManager::*op)();
        bool music_after;
        bool sfx_after;
    };
    const Case cases[] = {
        {"SfxOff", &FrameworkSoundManager::SfxOff, true, false},
        {"MusicOff", &FrameworkSoundManager::MusicOff, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder() / "FrameworkSound");
        Restart();
        (Start().*c.op)();
        EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
        Restart();
        FrameworkSoundManager& again = Start();
        EXPECT_EQ(again.IsMusicOn(), c.music_after);
        EXPECT_EQ(again.IsSfxOn(), c.sfx_after);
    }
}

// The settings file of earlier builds, byte for byte: it is written in this form and read back.
TEST_F(FrameworkSoundTest, SettingsFileKeepsItsStoredForm) {
    FrameworkSoundManager& manager = Start();
    manager.SetMusic(false);
    std::ifstream in(SettingsFile(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, R"({"MusicOn":false,"SfxOn":true})");

    std::filesystem::remove(SettingsFile().string() + ".bak");
    std::ofstream(SettingsFile(), std::ios::binary | std::ios::trunc)
        << R"({"MusicOn":true,"SfxOn":false})";
    Restart();
    FrameworkSoundManager& again = Start();
    EXPECT_TRUE(again.IsMusicOn());
    EXPECT_FALSE(again.IsSfxOn());
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(FrameworkSoundTest, PropertiesAloneAreNotSavedAndResetDeletesOnlyTheFile) {
    FrameworkSoundManager& manager = Start();
    manager.SetIsSfxOn(false);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    ASSERT_TRUE(manager.SaveSoundSettings());
    ASSERT_TRUE(std::filesystem::exists(SettingsFile()));
    manager.ResetSoundSettings();
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    EXPECT_FALSE(manager.IsSfxOn()) << "memory is not reset";
    manager.SetIsSfxOn(true);
    manager.LoadSoundSettings();
    EXPECT_TRUE(manager.IsSfxOn()) << "no file keeps the current values";
}

TEST_F(FrameworkSoundTest, UnreadableSettingsFileKeepsDefaultsWithOneError) {
    for (const char* text : {"{not json", "{\"MusicOn\": 3}", "[]"}) {
        SCOPED_TRACE(text);
        std::filesystem::remove_all(folder() / "FrameworkSound");
        std::filesystem::create_directories(folder() / "FrameworkSound");
        std::ofstream(SettingsFile()) << text;
        Restart();
        log().Clear();
        FrameworkSoundManager& manager = Start();
        EXPECT_TRUE(manager.IsMusicOn());
        EXPECT_TRUE(manager.IsSfxOn());
        EXPECT_EQ(log().ErrorCount(), 1u);
    }
}

TEST_F(FrameworkSoundTest, BackgroundMusicRestartsWithTheNewClip) {
    FrameworkSoundManager& manager = Start();
    AudioClip* first = Clip("theme", 10.0f);
    AudioClip* second = Clip("boss", 10.0f);
    manager.PlayBackgroundMusic(first, true);
    AudioSource* music = manager.backgroundMusic();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->gameObject().name(), "TempAudio");
    EXPECT_EQ(music->transform().position(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(music->volume(), 0.3f);
    EXPECT_TRUE(music->loop());
    Frames(5, 0.1);
    EXPECT_GT(music->time(), 0.0f);

    manager.PlayBackgroundMusic(second, false);
    EXPECT_EQ(manager.backgroundMusic(), music) << "one music source";
    EXPECT_EQ(music->clip(), second);
    EXPECT_FALSE(music->loop());
    EXPECT_FLOAT_EQ(music->time(), 0.0f);
    EXPECT_TRUE(manager.IsBackgroundMusicPlaying());
    EXPECT_EQ(TempObjects(), 1u);
}

TEST_F(FrameworkSoundTest, MusicOffCreatesNothingAndMusicOnOnlyUnmutes) {
    FrameworkSoundManager& manager = Start();
    manager.MusicOff();
    manager.PlayBackgroundMusic(Clip("theme", 10.0f), true);
    EXPECT_FALSE(manager.IsBackgroundMusicInScene());
    EXPECT_EQ(TempObjects(), 0u);
    manager.MusicOn();
    EXPECT_FALSE(manager.IsBackgroundMusicInScene());
    EXPECT_FALSE(manager.IsBackgroundMusicPlaying());

    manager.PlayBackgroundMusic(Clip("theme2", 10.0f), true);
    AudioSource* music = manager.backgroundMusic();
    ASSERT_NE(music, nullptr);
    manager.MusicOff();
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(music->isPlaying()) << "muting does not stop";
    manager.MusicOn();
    EXPECT_FALSE(music->mute());
}

TEST_F(FrameworkSoundTest, PauseResumeAndStopBackgroundMusic) {
    FrameworkSoundManager& manager = Start();
    manager.PlayBackgroundMusic(Clip("theme", 10.0f), true);
    engine::Ref<AudioSource> music(manager.backgroundMusic());
    manager.PauseBackgroundMusic();
    EXPECT_FALSE(manager.IsBackgroundMusicPlaying());
    manager.ResumeBackgroundMusic();
    EXPECT_TRUE(manager.IsBackgroundMusicPlaying());
    manager.StopBackgroundMusic();
    EXPECT_FALSE(manager.IsBackgroundMusicInScene());
    EXPECT_FALSE(manager.IsBackgroundMusicPlaying());
    Frame();
    ASSERT_TRUE(music) << "the object stays";
    EXPECT_FALSE(music->isPlaying());

    manager.PlayBackgroundMusic(Clip("theme", 10.0f), true);
    EXPECT_NE(manager.backgroundMusic(), music.get()) << "a forgotten source is not reused";
}

TEST_F(FrameworkSoundTest, MusicWhoseObjectWasDestroyedCountsAsNone) {
    FrameworkSoundManager& manager = Start();
    manager.PlayBackgroundMusic(Clip("theme", 10.0f), true);
    engine::Destroy(&manager.backgroundMusic()->gameObject());
    Frame();
    EXPECT_FALSE(manager.IsBackgroundMusicInScene());
    manager.PauseBackgroundMusic();  // nothing to pause, nothing fails
    manager.PlayBackgroundMusic(Clip("theme", 10.0f), true);
    EXPECT_TRUE(manager.IsBackgroundMusicPlaying());
}

TEST_F(FrameworkSoundTest, InventoryEventsMuteOnlyLoopingEffects) {
    FrameworkSoundManager& manager = Start();
    manager.PlayBackgroundMusic(Clip("theme", 10.0f), true);
    AudioSource* loop = manager.PlaySound(Clip("hum", 1.0f), glm::vec3(0.0f), true);
    AudioSource* gone = manager.PlaySound(Clip("buzz", 1.0f), glm::vec3(0.0f), true);
    engine::DestroyImmediate(&gone->gameObject());
    engine::FeedbackEvents::RaiseGameEvent("inventoryOpens");
    EXPECT_TRUE(loop->mute());
    EXPECT_FALSE(manager.backgroundMusic()->mute());
    engine::FeedbackEvents::RaiseGameEvent("somethingElse");
    EXPECT_TRUE(loop->mute());
    engine::FeedbackEvents::RaiseGameEvent("inventoryCloses");
    EXPECT_FALSE(loop->mute());

    manager.MuteSfxOnPause = false;
    engine::FeedbackEvents::RaiseGameEvent("inventoryOpens");
    EXPECT_FALSE(loop->mute());

    manager.StopAllLoopingSounds();
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(manager.loopingSounds(), std::vector<AudioSource*>{loop}) << "the list stays";
}

TEST_F(FrameworkSoundTest, SoundEffectEventPlaysATwoDimensionalOneShotAtTheManager) {
    FrameworkSoundManager& manager = Start();
    manager.transform().SetPosition(glm::vec3(4.0f, 5.0f, 6.0f));
    AudioClip* clip = Clip("coin", 0.2f);
    engine::AudioMixerGroup group("Ui");
    engine::SoundEffectRequest request;
    request.clip = engine::Ref<AudioClip>(clip);
    request.mixerGroup = engine::Ref<engine::AudioMixerGroup>(&group);
    request.volume = 0.6f;
    request.pitch = 1.5f;
    engine::FeedbackEvents::RaiseSoundEffect(request);

    const auto sources = TempSources();
    ASSERT_EQ(sources.size(), 1u);
    AudioSource* source = sources[0];
    EXPECT_EQ(source->clip(), clip);
    EXPECT_EQ(source->transform().position(), glm::vec3(4.0f, 5.0f, 6.0f));
    EXPECT_FLOAT_EQ(source->spatialBlend(), 0.0f);
    EXPECT_FLOAT_EQ(source->panStereo(), 0.0f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);
    EXPECT_FLOAT_EQ(source->volume(), 0.6f);
    EXPECT_EQ(source->outputAudioMixerGroup(), &group);
    EXPECT_FALSE(source->loop());
}

TEST_F(FrameworkSoundTest, SoundEffectNamingItsClipPlaysTheClipAssetOrNothing) {
    const std::filesystem::path content = folder() / "content";
    std::filesystem::create_directories(content / "assets");
    std::ofstream(content / "assets" / "coin.json") << R"({"type": "AudioClip", "length": 0.25})";
    engine::Content::SetRoot(content.string());
    Start();
    engine::SoundEffectRequest request;
    request.clipName = "coin";
    engine::FeedbackEvents::RaiseSoundEffect(request);
    request.clipName = "missing";
    engine::FeedbackEvents::RaiseSoundEffect(request);
    engine::Content::SetRoot("content");

    const auto sources = TempSources();
    ASSERT_EQ(sources.size(), 1u);
    ASSERT_NE(sources[0]->clip(), nullptr);
    EXPECT_EQ(sources[0]->clip()->name(), "coin");
    EXPECT_FLOAT_EQ(sources[0]->clip()->length(), 0.25f);
    EXPECT_EQ(log().ErrorCount(), 1u) << "the missing clip is reported by the loader";
}

TEST_F(FrameworkSoundTest, DeactivatedOrDestroyedManagerHearsNoEvents) {
    FrameworkSoundManager& manager = Start();
    AudioClip* clip = Clip("coin", 5.0f);
    engine::SoundEffectRequest request;
    request.clip = engine::Ref<AudioClip>(clip);

    manager.gameObject().SetActive(false);
    manager.gameObject().SetActive(true);
    engine::FeedbackEvents::RaiseSoundEffect(request);
    EXPECT_EQ(TempObjects(), 1u) << "re-activation subscribes once";

    engine::DestroyImmediate(&manager.gameObject());
    engine::FeedbackEvents::RaiseSoundEffect(request);
    engine::FeedbackEvents::RaiseGameEvent("inventoryOpens");
    EXPECT_EQ(TempObjects(), 1u);
    EXPECT_FALSE(engine::FeedbackEvents::SoundEffect().HasHandlers());
    EXPECT_FALSE(engine::FeedbackEvents::GameEvent().HasHandlers());
}

TEST_F(FrameworkSoundTest, DesignersCanBindTheSwitchesByName) {
    RegisterFrameworkSoundTypes();
    FrameworkSoundManager& manager = Start();
    auto sfx_off = engine::BindableOps::Find(manager, "SfxOff");
    auto set_music = engine::BindableOps::Find(manager, "SetMusic");
    ASSERT_TRUE(sfx_off && set_music);
    sfx_off->call(manager, engine::EventArg{});
    set_music->call(manager, engine::EventArg{false});
    EXPECT_FALSE(manager.IsSfxOn());
    EXPECT_FALSE(manager.IsMusicOn());
    Restart();
    EXPECT_FALSE(Start().IsSfxOn());
}

}  // namespace
