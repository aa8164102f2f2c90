// The shipped designer data of the window manager and the rate-us window.
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/content.h"
#include "engine/data/data_modules.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "sdk/platform.h"
#include "sdk/url_opener.h"
#include "shell/ui/qorv_ui_manager.h"
#include "shell/ui/qorv_ui_registration.h"
#include "shell/ui/qorv_ui_window_review.h"
#include "tests/support/engine_fixture.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Qorv::QorvCore::QorvUiManager;
using Qorv::QorvCore::QorvUiWindowReview;

// Runs against the real content folder instead of files written by the test, so renaming an
// object, element or asset there can break these expectations.
class UiContentTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
#ifdef RW_CONTENT_DIR
        engine::Content::SetRoot(RW_CONTENT_DIR);
#else
        // Used when the build gives no content path. Four steps up from this source file pass ui,
        // shell and tests and end at the repository root.
        const auto repo =
            std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
        engine::Content::SetRoot((repo / "content").string());
#endif
        engine::InstallDataModules(world());  // the project file names the layers
        Qorv::QorvCore::RegisterUiManagerTypes();
        sdk::Platform::Reset();
        sdk::Url::Reset();
        // The only scene has a builder that adds nothing, so the UI objects found later come from
        // the manager and its data. Both calls come before Boot, which starts the world from them.
        world().SetBuildList({"Splash"});
        world().RegisterSceneBuilder("Splash", [](engine::Scene&) { return true; });
        world().Boot({});
    }
    // Content root, platform and link recorder are process-wide, so they are put back for the
    // suites that run afterwards.
    void TearDown() override {
        engine::Content::SetRoot("content");
        sdk::Platform::Reset();
        sdk::Url::Reset();
    }
    std::string Errors() {
        return ::testing::PrintToString(log().Texts(engine::LogLevel::Error));
    }
};

TEST_F(UiContentTest, TheReviewWindowIsBuiltAndRatesThroughItsStarButtons) {
    QorvUiManager::StartupAction();
    // The manager takes its settings when it starts, which needs a frame after the startup action.
    Frame();
    QorvUiManager* manager = QorvUiManager::Instance();
    ASSERT_NE(manager->settings(), nullptr) << Errors();
    manager->InitWindows();
    ASSERT_TRUE(manager->AwaitInitAllWindow());
    EXPECT_EQ(log().ErrorCount(), 0u) << Errors();
    EXPECT_NE(manager->mainCanvas()->gameObject().GetComponent<engine::Canvas>(), nullptr);
    EXPECT_NE(engine::EventSystem::current(), nullptr);

    manager->settings()->OpenReview();
    Frame();
    auto* review = engine::FindFirstObjectOfType<QorvUiWindowReview>();
    ASSERT_NE(review, nullptr) << "the window is shown";
    ASSERT_EQ(review->stars.size(), 5u);
    // "Panel" is found by its UI element name, while "Title" is a plain child looked up by object
    // name.
    auto* title = manager->GetUiElement<engine::RectTransform>("Panel")->transform().Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->gameObject().GetComponent<engine::Text>()->font()->family(), "QorvSans");

    // Must precede the click, because four stars lead to a store link chosen by platform.
    sdk::Platform::SetPlatform(sdk::RuntimePlatform::Android);
    auto* star4 = review->transform().Find("Panel/Stars/Star4");
    ASSERT_NE(star4, nullptr);
    star4->gameObject().GetComponent<engine::Button>()->Click();
    // Star4 is the fourth entry, so indices 0 to 3 are lit and index 4 stays unlit.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(review->stars[i]->sprite(),
                  i < 4 ? review->starEnabled.get() : review->starDisable.get());
    EXPECT_THAT(sdk::Url::Recorder()->opened,
                ElementsAre("market://details?id=com.qorv.rillwright"));

    manager->GetUiElement<engine::Button>("Close")->Click();
    EXPECT_FALSE(review->gameObject().activeSelf());
    // Closing hides the window but leaves its entry: the list is a history of openings, not of
    // what is open now.
    EXPECT_EQ(manager->openWindowGroups().size(), 1u);
}

}  // namespace
