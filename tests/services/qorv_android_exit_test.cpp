/*
 * Drives the exit component with injected keys on different platforms and checks both the
 * platform's quit request and the world's quit state. The fixture boots a world, adds the
 * component and steps one frame; a test then sets the platform, injects input and steps further.
 * The rule being held is that quitting needs Android and a back or Escape press that goes down in
 * that frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/object.h"
#include "engine/input/input.h"
#include "engine/save/persistent_data.h"
#include "engine/save/save_store.h"
#include "sdk/platform.h"
#include "services/qorv_android_exit.h"
#include "tests/services/platform_stubs_fixture.h"

namespace {

using engine::Input;
using engine::KeyCode;
using sdk::RuntimePlatform;

class QorvAndroidExitTest : public rwtest::PlatformStubsTest {
protected:
    void SetUp() override {
        PlatformStubsTest::SetUp();
        Boot();
        engine::Object::Create("Exit")->AddComponent<QorvAndroidExit>();
        // Gets the component's first frame out of the way, so the frame a test checks is an
        // ordinary one.
        Frame();
    }
};

struct KeyCase {
    const char* name;
    RuntimePlatform platform;
    void (*press)();  // injected before the checked frame
    bool quits;
};

class QorvAndroidExitKeyTest : public QorvAndroidExitTest,
                               public ::testing::WithParamInterface<KeyCase> {};

TEST_P(QorvAndroidExitKeyTest, QuitsOnlyOnAndroidWhenTheBackKeyGoesDown) {
    const KeyCase& c = GetParam();
    // The platform changes after the component exists, so the Android rows pass only if it reads
    // the platform while running.
    sdk::Platform::SetPlatform(c.platform);
    c.press();
    Frame();
    EXPECT_EQ(sdk::Platform::quitRequested(), c.quits);
    EXPECT_EQ(world().hasQuit(), c.quits);
}

INSTANTIATE_TEST_SUITE_P(
    PlatformAndKey, QorvAndroidExitKeyTest,
    ::testing::Values(KeyCase{"AndroidBackButton", RuntimePlatform::Android,
                              [] { Input::InjectBackButton(); }, true},
                      KeyCase{"AndroidEscapeDown", RuntimePlatform::Android,
                              [] { Input::InjectKeyDown(KeyCode::Escape); }, true},
                      KeyCase{"AndroidOtherKey", RuntimePlatform::Android,
                              [] { Input::InjectKeyTap(KeyCode::Space); }, false},
                      KeyCase{"AndroidNothing", RuntimePlatform::Android, [] {}, false},
                      KeyCase{"IosBackButton", RuntimePlatform::IPhonePlayer,
                              [] { Input::InjectBackButton(); }, false},
                      KeyCase{"DesktopEscapeDown", RuntimePlatform::Other,
                              [] { Input::InjectKeyDown(KeyCode::Escape); }, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(QorvAndroidExitTest, AHeldKeyDoesNotQuit) {
    Input::InjectKeyDown(KeyCode::Escape);
    Frame();  // went down while not on Android
    sdk::Platform::SetPlatform(RuntimePlatform::Android);
    // Escape is still down in these three frames but no longer newly pressed. The GetKey check
    // below proves that the missing quit is not due to a released key.
    Frames(3);
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(sdk::Platform::quitRequested());
}

TEST_F(QorvAndroidExitTest, QuittingKeepsWhatWasSaved) {
    sdk::Platform::SetPlatform(RuntimePlatform::Android);
    engine::PersistentData::SaveStore().SetInt("level", 4);
    Input::InjectBackButton();
    Frame();
    ASSERT_TRUE(world().hasQuit());
    // The first world must be gone before a second store opens the same folder, so the value can
    // only come from what was saved. A lost save would read as the default 0, not 4.
    world_.reset();
    engine::SaveStore next_run(folder());
    EXPECT_EQ(next_run.GetInt("level", 0), 4);
}

}  // namespace
