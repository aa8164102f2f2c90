// The default UX module: start-up, the saved switches, the windows and the back key.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/input/input.h"
#include "engine/save/persistent_data.h"
#include "engine/ui/button.h"
#include "sdk/platform.h"
#include "shell/default_ux/sound_switches.h"
#include "tests/shell/default_ux/qorv_default_ux_fixture.h"

using ::testing::ElementsAre;

namespace uxtest {
namespace {

using Qorv::QorvCore::SoundSwitches;

// Looked up on each use and not kept, because SetUp points the save folder somewhere new for each
// test.
engine::SaveStore& Store() {
    return engine::PersistentData::SaveStore();
}

// Start-up has to leave both windows built but inactive, parented to a core object that is marked
// persistent.
TEST_F(DefaultUxTest, StartBuildsTheHiddenWindowsUnderThePersistentCore) {
    Start();
    ASSERT_NE(Module(), nullptr);
    EXPECT_EQ(Core()->name(), "QorvDefaultUxCore");
    EXPECT_TRUE(Core()->isPersistent());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Info, "QorvDefaultUx: System loaded..."));
    EXPECT_EQ(log().ErrorCount(), 0u) << Errors();
    engine::Object* settings = Settings()->currentWindowSettings();
    engine::Object* exit = Settings()->currentWindowExitGame();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(exit, nullptr);
    // The instances carry names of their own, not those of the templates "Settings" and "Exit"
    // they are built from.
    EXPECT_EQ(settings->name(), "WindowSettings");
    EXPECT_EQ(exit->name(), "WindowExitGame");
    EXPECT_EQ(settings->transform().parent(), &Core()->transform());
    EXPECT_EQ(exit->transform().parent(), &Core()->transform());
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_FALSE(exit->activeSelf());

    // Built once: a second InitSystem changes nothing.
    Settings()->InitSystem(&Core()->transform());
    // Two children are the two windows. A repeated build would give four, or replace the pointer
    // compared on the next line.
    EXPECT_EQ(Core()->transform().childCount(), 2u);
    EXPECT_EQ(Settings()->currentWindowSettings(), settings);
}

// Falling back to "on" must not store that default: the keys stay absent until a switch is really
// used.
TEST_F(DefaultUxTest, WithNothingSavedBothSwitchesAndTogglesAreOnAndNothingIsWritten) {
    Start();
    EXPECT_TRUE(SoundSwitches::OnSounds());
    EXPECT_TRUE(SoundSwitches::OnVibration());
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(ToggleAt("ToggleSound")->isOn());
    EXPECT_TRUE(ToggleAt("Panel/ToggleVibro")->isOn());
    EXPECT_FALSE(Store().Has("OnSounds"));
    EXPECT_FALSE(Store().Has("OnVibration"));
}

// One combination of saved switches. The name becomes part of the test's name, so it must be
// unique and made of letters and digits.
struct SavedCase {
    const char* name;
    bool sounds;
    bool vibration;
};

class SavedSwitchesTest : public DefaultUxTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(SavedSwitchesTest, SavedValuesReachTheSwitchesTheHiddenTogglesAndTheListener) {
    const SavedCase& c = GetParam();
    // The values go in before Start, because the module reads them while the world boots.
    Store().SetBool("OnSounds", c.sounds);
    Store().SetBool("OnVibration", c.vibration);
    Start();
    EXPECT_EQ(SoundSwitches::OnSounds(), c.sounds);
    EXPECT_EQ(SoundSwitches::OnVibration(), c.vibration);
    // The listener's pause is the inverse of the sound switch: sounds saved as false means pause
    // is true.
    EXPECT_EQ(engine::AudioListener::pause(), !c.sounds) << "sound saved off stays silent";
    EXPECT_FALSE(Settings()->currentWindowSettings()->activeSelf());
    EXPECT_EQ(ToggleAt("ToggleSound")->isOn(), c.sounds);
    EXPECT_EQ(ToggleAt("Panel/ToggleVibro")->isOn(), c.vibration) << "inactive toggles too";
    EXPECT_TRUE(ToggleAt("Other")->isOn()) << "other toggles are left alone";
    // The fallback is the opposite of the expected value, so a missing key cannot pass. With
    // sounds saved as false, the fallback is true and only a stored false gives the right answer.
    EXPECT_EQ(Store().GetBool("OnSounds", !c.sounds), c.sounds);
    EXPECT_EQ(Store().GetBool("OnVibration", !c.vibration), c.vibration);
}

// The last argument names each case after its struct, so a failure reads "SoundOff" instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Saved, SavedSwitchesTest,
                         ::testing::Values(SavedCase{"SoundOff", false, true},
                                           SavedCase{"VibrationOff", true, false},
                                           SavedCase{"BothOff", false, false},
                                           SavedCase{"BothOn", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DefaultUxTest, LoadingSavedSwitchesRaisesNoSoundEvent) {
    // A designer listener of the sound-off event opens the exit window: loading "off" must not
    // reach it through the toggles' bindings.
    Write("assets/QorvDefaultUxSettings.json", R"js({"type": "QorvDefaultUxSettings",
        "prefabWindowSettings": "Settings", "prefabWindowExitGame": "Exit",
        "eventSoundSettings": {"handleShutdownSound": [
          {"target": {"asset": "QorvDefaultUxSettings"}, "operation": "OpenWindowExitGame"}]}})js");
    Store().SetBool("OnSounds", false);
    Store().SetBool("OnVibration", false);
    Start();
    EXPECT_EQ(log().ErrorCount(), 0u) << Errors();
    EXPECT_FALSE(ToggleAt("ToggleSound")->isOn());
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_FALSE(Settings()->currentWindowExitGame()->activeSelf());

    // Sound is already off from the save, so it is turned on first to make the next call a real
    // change. The window then opening proves the listener works, so its earlier silence was not
    // due to a broken binding.
    Settings()->SetStateSoundGame(true);
    Settings()->SetStateSoundGame(false);
    EXPECT_TRUE(Settings()->currentWindowExitGame()->activeSelf()) << "the player's switch raises";
}

TEST_F(DefaultUxTest, SwitchingSoundPausesThenRaisesThenSaves) {
    Start();
    std::vector<std::string> seen;
    // Takes a snapshot at the moment the event is raised: whether the listener is paused and
    // whether the key exists in the store. That makes the order of the steps inside the switch
    // visible.
    auto record = [&](const char* what) {
        seen.push_back(std::string(what) +
                       " pause=" + (engine::AudioListener::pause() ? "1" : "0") +
                       " saved=" + (Store().Has("OnSounds") ? "1" : "0"));
    };
    Settings()->eventSoundSettings.handleShutdownSound.AddListener([&] { record("off"); });
    Settings()->eventSoundSettings.handleEnablingSound.AddListener([&] { record("on"); });

    Settings()->SetStateSoundGame(false);
    EXPECT_FALSE(SoundSwitches::OnSounds());
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_FALSE(Store().GetBool("OnSounds", true));

    Settings()->SetStateSoundGame(true);
    EXPECT_TRUE(SoundSwitches::OnSounds());
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(Store().GetBool("OnSounds", false));
    // The first entry proves the order: pause was already set and nothing was saved yet. In the
    // second, saved=1 comes from the earlier switch to off, since only the key's presence is
    // recorded, so it says nothing about when "on" is saved.
    EXPECT_THAT(seen, ElementsAre("off pause=1 saved=0", "on pause=0 saved=1"));
}

TEST_F(DefaultUxTest, SwitchingVibrationOnlySetsAndSavesTheSwitch) {
    Start();
    int raised = 0;
    // One counter listens to both sound events, so a raise of either one breaks the final check
    // for zero.
    for (auto* e : {&Settings()->eventSoundSettings.handleEnablingSound,
                    &Settings()->eventSoundSettings.handleShutdownSound})
        e->AddListener([&] { ++raised; });
    Settings()->SetStateVibrationGame(false);
    EXPECT_FALSE(SoundSwitches::OnVibration());
    EXPECT_FALSE(Store().GetBool("OnVibration", true));
    EXPECT_TRUE(SoundSwitches::OnSounds());
    EXPECT_FALSE(engine::AudioListener::pause());
    // The sound key must stay absent: saving vibration may not write the other switch along with
    // it.
    EXPECT_FALSE(Store().Has("OnSounds"));
    EXPECT_EQ(raised, 0);
}

TEST_F(DefaultUxTest, TheWindowTogglesCallTheSwitchesThroughTheirDesignerBindings) {
    Start();
    Settings()->OpenWindowSettings();
    // The template has Panel inactive, so opening the window is not enough to make the vibration
    // toggle active in the hierarchy.
    Settings()->currentWindowSettings()->transform().Find("Panel")->gameObject().SetActive(true);
    // The toggle starts on, so one click turns it off. The call goes through the binding in the
    // template and never names the switch method here, so a wrong operation name in the data would
    // fail this test.
    ASSERT_TRUE(ToggleAt("ToggleSound")->Click());
    EXPECT_FALSE(SoundSwitches::OnSounds());
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_FALSE(Store().GetBool("OnSounds", true));
    ASSERT_TRUE(ToggleAt("Panel/ToggleVibro")->Click());
    EXPECT_FALSE(SoundSwitches::OnVibration());
    EXPECT_FALSE(Store().GetBool("OnVibration", true));
}

TEST_F(DefaultUxTest, WindowsOpenAfterTheirEventAndClose) {
    Start();
    std::vector<std::string> seen;
    auto& events = Settings()->eventOpenWindow;
    // The listeners read the window's state while the event is being raised. "shown=0" therefore
    // means the event comes before the window is activated, and a listener can still prepare it.
    events.handleOpenWindowSettings.AddListener([&] {
        seen.push_back(std::string("settings shown=") +
                       (Settings()->currentWindowSettings()->activeSelf() ? "1" : "0"));
    });
    events.handleOpenWindowExit.AddListener([&] {
        seen.push_back(std::string("exit shown=") +
                       (Settings()->currentWindowExitGame()->activeSelf() ? "1" : "0"));
    });
    Settings()->OpenWindowSettings();
    EXPECT_TRUE(Settings()->currentWindowSettings()->activeSelf());
    Settings()->OpenWindowExitGame();
    EXPECT_TRUE(Settings()->currentWindowExitGame()->activeSelf());
    Settings()->CloseWindowSettings();
    Settings()->CloseWindowExitGame();
    EXPECT_FALSE(Settings()->currentWindowSettings()->activeSelf());
    EXPECT_FALSE(Settings()->currentWindowExitGame()->activeSelf());
    EXPECT_THAT(seen, ElementsAre("settings shown=0", "exit shown=0"));

    // This click has no window of its own; raising the event is the whole effect checked.
    int privacy = 0;
    Settings()->eventOpenPrivacyPolicy.handleClickOpenPrivacyPolice.AddListener([&] { ++privacy; });
    Settings()->ClickOpenPrivacyPolicy();
    EXPECT_EQ(privacy, 1);
}

TEST_F(DefaultUxTest, TheExitWindowsYesButtonQuitsAtTheEndOfTheFrame) {
    Start();
    Settings()->OpenWindowExitGame();
    engine::Transform* yes = Settings()->currentWindowExitGame()->transform().Find("Yes");
    ASSERT_NE(yes, nullptr);
    // Opening the window must not ask to quit by itself, so the request seen below can only come
    // from the button.
    EXPECT_FALSE(sdk::Platform::quitRequested());
    yes->gameObject().GetComponent<engine::Button>()->Click();
    // The request is visible right after the click, without running another frame.
    EXPECT_TRUE(sdk::Platform::quitRequested());
}

TEST_F(DefaultUxTest, TheBackKeyOpensTheExitWindowFromTheFirstFrameAndOnEveryPress) {
    // Boots directly because Start would already run a frame, and this test has to inject its
    // press before the first one. The module and its settings exist as soon as Boot returns, so
    // the listener can be added here.
    world().Boot({QorvDefaultUX::Scripts::QorvDefaultUxStartupModule()});
    int raised = 0;
    Settings()->eventOpenWindow.handleOpenWindowExit.AddListener([&] { ++raised; });
    engine::Input::InjectBackButton();
    Frame();  // the very first frame
    EXPECT_EQ(raised, 1) << "one raise per press, though two bindings share the key";
    EXPECT_TRUE(Settings()->currentWindowExitGame()->activeSelf());

    // The exit window is already open at this point. The press must still raise the event, taking
    // the count from 1 to 2, and must not close the window.
    engine::Input::InjectKeyTap(engine::KeyCode::Escape);
    Frame();
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(Settings()->currentWindowExitGame()->activeSelf());

    // Deactivating the core disables the key; activating it again enables it.
    Core()->SetActive(false);
    // A press made while the core is inactive has to be dropped, not held back. The count stays at
    // 2 and, after one new press on the active core, is 3 and not 4.
    engine::Input::InjectBackButton();
    Frame();
    EXPECT_EQ(raised, 2);
    Core()->SetActive(true);
    engine::Input::InjectBackButton();
    Frame();
    EXPECT_EQ(raised, 3);

    // Closing the window first means that the active check below can only be met by the direct
    // ClickEscape call, which runs with no key input.
    Settings()->CloseWindowExitGame();
    Module()->ClickEscape();
    EXPECT_EQ(raised, 4);
    EXPECT_TRUE(Settings()->currentWindowExitGame()->activeSelf());
}

TEST_F(DefaultUxTest, WithoutTheSettingsAssetTheCoreStaysInTheSceneAndTheBackKeyDoesNothing) {
    // Has to come before Start, since the asset is looked up during boot.
    RemoveSettingsAsset();
    Start();
    ASSERT_NE(Module(), nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "QorvDefaultUx: Settings not found!"));
    EXPECT_FALSE(log().Contains(engine::LogLevel::Info, "System loaded"));
    // With no settings, start-up stops before it marks the core persistent or builds a window, and
    // both switches keep their "on" default.
    EXPECT_FALSE(Core()->isPersistent());
    EXPECT_EQ(Core()->transform().childCount(), 0u);
    EXPECT_TRUE(SoundSwitches::OnSounds());
    EXPECT_TRUE(SoundSwitches::OnVibration());
    // Start-up has already logged its error, so the count is kept as a baseline. The key press and
    // the direct call must add none.
    const size_t errors = log().ErrorCount();
    engine::Input::InjectBackButton();
    Frame();
    Module()->ClickEscape();
    EXPECT_EQ(log().ErrorCount(), errors);
    EXPECT_FALSE(Store().Has("OnSounds"));
}

TEST_F(DefaultUxTest, AMissingWindowTemplateIsReportedAndTheOtherWindowStillBuilds) {
    // Leaves out the exit window's entry, while its template file still exists. The missing name
    // alone has to cause the single error.
    Write("assets/QorvDefaultUxSettings.json", R"js({"type": "QorvDefaultUxSettings",
        "prefabWindowSettings": "Settings"})js");
    Start();
    EXPECT_TRUE(
        log().Contains(engine::LogLevel::Error, "QorvDefaultUx: No template for WindowExitGame"))
        << Errors();
    EXPECT_EQ(log().ErrorCount(), 1u) << Errors();
    EXPECT_NE(Settings()->currentWindowSettings(), nullptr);
    EXPECT_EQ(Settings()->currentWindowExitGame(), nullptr);
    Settings()->OpenWindowExitGame();  // raises its event, shows nothing
    Settings()->CloseWindowExitGame();
    // Only the settings window is under the core; with both templates named there would be two
    // children.
    EXPECT_EQ(Core()->transform().childCount(), 1u);
}

}  // namespace
}  // namespace uxtest
