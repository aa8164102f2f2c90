// The shipped designer data of the default UX module.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/data/content.h"
#include "engine/data/data_modules.h"
#include "engine/input/input.h"
#include "engine/save/persistent_data.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "sdk/platform.h"
#include "shell/default_ux/qorv_default_ux.h"
#include "shell/default_ux/qorv_default_ux_registration.h"
#include "shell/default_ux/sound_switches.h"
#include "tests/shell/default_ux/qorv_default_ux_fixture.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using Qorv::QorvCore::SoundSwitches;
using QorvDefaultUX::Scripts::QorvDefaultUx;
using QorvDefaultUX::Scripts::QorvDefaultUxSettings;

// Runs the module on the shipped content instead of hand-built objects, so a renamed object or a
// lost link in the data fails here.
class DefaultUxContentTest : public rwtest::EngineTest {
protected:
    // The content root and save folder are set before anything is installed or booted, so that the
    // shipped data is what gets read and saves go to a temporary folder. The frame after Boot lets
    // the module's start-up run before a test looks at it.
    void SetUp() override {
        engine::Content::SetRoot(uxtest::ShippedContent());
        engine::PersistentData::SetFolder(save_);
        engine::InstallDataModules(world());  // the project file names the layers
        QorvDefaultUX::Scripts::RegisterDefaultUxTypes();
        sdk::Platform::Reset();
        world().SetBuildList({"First"});
        world().RegisterSceneBuilder("First", [](engine::Scene&) { return true; });
        world().Boot({QorvDefaultUX::Scripts::QorvDefaultUxStartupModule()});
        Frame();
    }
    // These settings are static and outlive the world, so they are put back for the tests that
    // follow in the same process.
    void TearDown() override {
        engine::Content::SetRoot("content");
        engine::PersistentData::SetFolder("persistent_data");
        sdk::Platform::Reset();
    }
    std::string Errors() { return ::testing::PrintToString(log().Texts(engine::LogLevel::Error)); }
    // Gives null for a null window, a path that is not found, or an object without the component.
    template <class T>
    T* At(engine::Object* window, const std::string& path) {
        engine::Transform* found = window ? window->transform().Find(path) : nullptr;
        return found ? found->gameObject().GetComponent<T>() : nullptr;
    }

    // Must stay above save_, which is initialised from its path; members are built in order of
    // declaration.
    rwtest::TempFolder save_folder_{"rw-ux-content-save"};
    const std::string save_ = save_folder_.path().string();
};

// One continuous run: each step starts from the state the previous one left, so the order matters.
TEST_F(DefaultUxContentTest, TheShippedWindowsDriveTheSwitchesTheExitAndTheBackKey) {
    auto* module = engine::World::Current().FindFirstOfType<QorvDefaultUx>();
    ASSERT_NE(module, nullptr);
    QorvDefaultUxSettings* settings = module->settings();
    ASSERT_NE(settings, nullptr) << Errors();
    EXPECT_EQ(log().ErrorCount(), 0u) << Errors();
    EXPECT_TRUE(log().Texts(engine::LogLevel::Warning).empty());
    engine::Object* window = settings->currentWindowSettings();
    engine::Object* exit = settings->currentWindowExitGame();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(exit, nullptr);

    auto* sound = At<engine::Toggle>(window, "Panel/ToggleSound");
    auto* vibro = At<engine::Toggle>(window, "Panel/ToggleVibro");
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(vibro, nullptr);
    // The save folder is new, so both switches show their default, on; one click on each therefore
    // turns it off.
    EXPECT_TRUE(sound->isOn());
    EXPECT_TRUE(vibro->isOn());
    settings->OpenWindowSettings();
    sound->Click();
    EXPECT_FALSE(SoundSwitches::OnSounds());
    EXPECT_TRUE(engine::AudioListener::pause());
    vibro->Click();
    EXPECT_FALSE(SoundSwitches::OnVibration());
    // The fallback passed is true, so reading false proves that the click stored a value; a
    // missing key would read true.
    EXPECT_FALSE(engine::PersistentData::SaveStore().GetBool("OnSounds", true));
    EXPECT_FALSE(engine::PersistentData::SaveStore().GetBool("OnVibration", true));
    At<engine::Button>(window, "Panel/Close")->Click();
    EXPECT_FALSE(window->activeSelf());

    // The injected key takes effect in the next frame, and the settings window has been closed
    // first, so this press opens the exit window.
    engine::Input::InjectBackButton();
    Frame();
    EXPECT_TRUE(exit->activeSelf());
    At<engine::Button>(exit, "Panel/No")->Click();
    EXPECT_FALSE(exit->activeSelf());
    // No has just hidden the window, so the click on Yes is refused and no quit is requested. The
    // second back press shows the window again, and the same button then works.
    EXPECT_FALSE(At<engine::Button>(exit, "Panel/Yes")->Click()) << "hidden: not clickable";
    EXPECT_FALSE(sdk::Platform::quitRequested());
    engine::Input::InjectBackButton();
    Frame();
    EXPECT_TRUE(At<engine::Button>(exit, "Panel/Yes")->Click());
    EXPECT_TRUE(sdk::Platform::quitRequested());
    EXPECT_EQ(log().ErrorCount(), 0u) << Errors();
}

}  // namespace
