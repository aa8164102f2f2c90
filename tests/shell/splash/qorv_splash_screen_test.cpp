/*
 * Checks the splash screen against its neighbours: the settings singleton it reports to, the
 * loader whose texts its label shows, and the controller that places the loading window. Most
 * tests build the splash from single objects and step frames, since components do their work in
 * the frame after creation. The last ones load the project's real splash scene and packet loader
 * asset, so they also depend on the designers' content. Texts travel through QorvLoader's receiver
 * list, where the splash adds itself at its start.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/data/content.h"
#include "engine/data/data_modules.h"
#include "engine/data/resources.h"
#include "engine/ui/ui_types.h"
#include "sdk/haptics.h"
#include "shell/bootstrap/qorv_loader.h"
#include "shell/game_settings/qorv_game_settings.h"
#include "shell/game_settings/qorv_game_settings_registration.h"
#include "shell/loading_steps/qorv_packet_loader.h"
#include "shell/splash/qorv_splash_registration.h"
#include "shell/splash/qorv_splash_screen.h"
#include "shell/splash/qorv_splash_screen_controller.h"
#include "shell/splash/qorv_start_splash_controller.h"
#include "tests/support/engine_fixture.h"

using ::testing::HasSubstr;

namespace {

using Qorv::QorvCore::Scripts::Core::QorvLoader;
using Qorv::QorvCore::Scripts::GameSettings::QorvGameSettings;
using Qorv::QorvCore::Scripts::GameSettings::RegisterGameSettingsTypes;
using Qorv::QorvCore::Scripts::SplashScreen::QorvPacketLoader;
using Qorv::QorvCore::Scripts::SplashScreen::QorvSplashScreen;
using Qorv::QorvCore::Scripts::SplashScreen::QorvSplashScreenController;
using Qorv::QorvCore::Scripts::SplashScreen::QorvStartSplashController;
using Qorv::QorvCore::Scripts::SplashScreen::RegisterSplashTypes;

// The brackets are part of the scene's name.
constexpr const char* kSplashScene = "[Qorv]SplashScreen";

// Climbs from this source file through splash, shell and tests to the repository root, one
// parent_path for the file name and one for each folder. Moving the file to another depth breaks
// the path.
std::string RepositoryContent() {
    return (std::filesystem::path(__FILE__)
                .parent_path()
                .parent_path()
                .parent_path()
                .parent_path() /
            "content")
        .string();
}

// The splash's neighbours as the start-up has them: the project's content, the game settings
// singleton under the root, a first scene.
class SplashTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        engine::Content::SetRoot(RepositoryContent());
        engine::InstallDataModules(world());
        // Types are registered before Boot and before any content is loaded, because designer data
        // names its types as text.
        engine::RegisterUiTypes();
        RegisterGameSettingsTypes();
        RegisterSplashTypes();
        sdk::Haptics::Reset();
        world().SetBuildList({"First", "Other", kSplashScene});
        // Only the two plain scenes get a builder, and they stay empty; the splash scene has none
        // and comes from the content folder.
        for (const char* name : {"First", "Other"})
            world().RegisterSceneBuilder(name, [](engine::Scene&) { return true; });
        world().Boot({});
        QorvGameSettings::InstantiateSingleton(true);
        // Runs the service's start, so the splash later finds a ready singleton whose flag is
        // still false.
        Frame(0.05);
        ASSERT_FALSE(Settings().splashScreenLoaded);
    }
    void TearDown() override {
        sdk::Haptics::Reset();
        engine::Content::SetRoot("content");
    }

    QorvGameSettings& Settings() { return *QorvGameSettings::Instance(); }

    // A splash with its logo and label on objects of their own.
    QorvSplashScreen* MakeSplash(bool with_label = true, bool with_logo = true) {
        if (with_label) label_ = engine::Object::Create("Label")->AddComponent<engine::Text>();
        if (with_logo) {
            logo_ = engine::Object::Create("Logo")->AddComponent<engine::Image>();
            logo_->SetFillAmount(0.0f);
        }
        // The splash starts in the next frame, so references and flags set before that frame are
        // in place when it does. Label and logo sit on other objects and outlive a destroyed
        // splash, which lets tests read them afterwards.
        auto* splash = engine::Object::Create("Splash")->AddComponent<QorvSplashScreen>();
        splash->textLoaded = label_;
        splash->logoImage = logo_;
        return splash;
    }
    size_t Errors() const { return log_->Texts(engine::LogLevel::Error).size(); }

    // Owned by the world; null when MakeSplash was asked to leave it out.
    engine::Text* label_ = nullptr;
    engine::Image* logo_ = nullptr;
};

TEST_F(SplashTest, StartReportsTheSplashLoadedAndItsLabelShowsTheLoaderTexts) {
    MakeSplash();
    EXPECT_FALSE(Settings().splashScreenLoaded) << "not before its start";
    Frame(0.05);
    EXPECT_TRUE(Settings().splashScreenLoaded);
    ASSERT_TRUE(QorvLoader::UpdateStateLoaderFuncList().has_value());
    EXPECT_EQ(QorvLoader::UpdateStateLoaderFuncList()->size(), 1u);
    QorvLoader::UpdateStateLoader("Загрузка...");
    // Read without stepping a frame: the text reaches the label inside the UpdateStateLoader call.
    EXPECT_EQ(label_->text(), "Загрузка...");
    QorvLoader::UpdateStateLoader("Актуальная версия клиента!");
    EXPECT_EQ(label_->text(), "Актуальная версия клиента!");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SplashTest, WithoutALabelTextsAreIgnored) {
    MakeSplash(false);
    Frame(0.05);
    EXPECT_TRUE(Settings().splashScreenLoaded);
    QorvLoader::UpdateStateLoader("Загрузка...");
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(SplashTest, ReceiverOfADestroyedSplashDoesNothing) {
    QorvSplashScreen* splash = MakeSplash();
    Frame(0.05);
    QorvLoader::UpdateStateLoader("first");
    engine::Destroy(&splash->gameObject());
    // Destruction is carried out at the end of a frame, so one has to pass before the splash is
    // really gone.
    Frame(0.05);
    QorvLoader::UpdateStateLoader("second");
    // The label's own object is still alive, so a text passed on by the dead splash's receiver
    // would be visible here.
    EXPECT_EQ(label_->text(), "first");
}

TEST_F(SplashTest, ReleasedReceiverListTakesNothingAndTheSplashStillReportsLoaded) {
    // An empty optional means the list was released, which differs from a list with no receivers.
    // The splash must not create it anew; it logs one error and carries on with its start.
    QorvLoader::UpdateStateLoaderFuncList() = std::nullopt;
    MakeSplash();
    Frame(0.05);
    EXPECT_TRUE(Settings().splashScreenLoaded);
    EXPECT_FALSE(QorvLoader::UpdateStateLoaderFuncList().has_value());
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "UpdateStateLoaderFuncList"));
}

struct LogoCase {
    const char* label;
    bool with_logo;
    float initial_fill;
    bool debug_log;
    // Frames of 50 ms counted from the splash's start (frame 1); -1: never within 200 frames.
    int first_step;
    // First frame with the logo full; -1 when it began full, as there is no change to see.
    int full;
    int logged;
    // A missing logo is reported in frame 41, the same frame in which a present one would take its
    // first step.
    int error;
    friend void PrintTo(const LogoCase& c, std::ostream* os) { *os << c.label; }
};

class SplashLogo : public SplashTest, public ::testing::WithParamInterface<LogoCase> {};

TEST_P(SplashLogo, FillTimingAndTheLoadedLine) {
    const LogoCase& c = GetParam();
    QorvSplashScreen* splash = MakeSplash(true, c.with_logo);
    splash->logoAnimate = true;
    splash->isDebugLog = c.debug_log;
    if (logo_) logo_->SetFillAmount(c.initial_fill);
    // FromEmpty traced: the start is frame 1, and 2 s are 40 frames, so the first step falls in
    // frame 41. With one step a frame, the 101st falls in frame 141. Frame 142 finds the logo
    // full, and 1.5 s are 30 frames, so the line appears in frame 172. AlreadyFull is found full
    // in frame 41 and logs in frame 71.
    int first_step = -1, full = -1, logged = -1, error = -1;
    const std::string line = "[QorvSplashScreen]: Logo loaded";
    for (int frame = 1; frame <= 200; ++frame) {
        world().Step(50000);
        if (frame == 1) {
            EXPECT_TRUE(Settings().splashScreenLoaded) << "before any logo step";
        }
        if (logo_ && first_step < 0 && logo_->fillAmount() != c.initial_fill) first_step = frame;
        if (logo_ && full < 0 && logo_->fillAmount() >= 1.0f && c.initial_fill < 1.0f) full = frame;
        if (logged < 0 && log().Contains(engine::LogLevel::Info, line)) logged = frame;
        if (error < 0 && Errors() > 0) error = frame;
    }
    EXPECT_EQ(first_step, c.first_step);
    EXPECT_EQ(full, c.full);
    EXPECT_EQ(logged, c.logged);
    EXPECT_EQ(error, c.error);
    if (logo_) {
        // Exact equality: the last step must stop at 1 and not overshoot.
        EXPECT_EQ(logo_->fillAmount(), 1.0f);
    }
}

// From 0 the first step comes 2 s after the start and the 101st step reaches 1; the line
// follows 1.5 s after the step that finds the logo full.
INSTANTIATE_TEST_SUITE_P(
    Splash, SplashLogo,
    ::testing::Values(LogoCase{"FromEmpty", true, 0.0f, true, 41, 141, 172, -1},
                      LogoCase{"FromEmptyQuiet", true, 0.0f, false, 41, 141, -1, -1},
                      LogoCase{"AlreadyFull", true, 1.0f, true, -1, -1, 71, -1},
                      LogoCase{"NoLogo", false, 0.0f, true, -1, -1, -1, 41}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SplashTest, DestroyingTheSplashStopsTheLogo) {
    QorvSplashScreen* splash = MakeSplash();
    splash->logoAnimate = true;
    for (int i = 0; i < 60; ++i)
        world().Step(50000);
    const float fill = logo_->fillAmount();
    // Steps begin in frame 41, so 60 frames hold 20 of them, enough to pass 0.1 while still far
    // from full.
    EXPECT_GT(fill, 0.1f);
    engine::Destroy(&splash->gameObject());
    world().Step(50000);  // the destroy is deferred to the end of this frame
    const float at_destroy = logo_->fillAmount();
    // The splash may take one more step in the frame that destroys it, and a step is about 0.01.
    EXPECT_LE(at_destroy - fill, 0.011f);
    for (int i = 0; i < 20; ++i)
        world().Step(50000);
    // Twenty further steps would have added about 0.2, so an unchanged value shows that the
    // animation ended with its splash.
    EXPECT_EQ(logo_->fillAmount(), at_destroy);
}

TEST_F(SplashTest, ControllerPlacesTheLoadingWindowInTheActiveScene) {
    engine::Object* window = engine::Object::CreateTemplate("Window");
    window->AddComponent<engine::Image>();
    world().LoadSceneAsync("Other");
    Frame(0.05);
    // Created while First is active, so the controller belongs to First. Other becomes active
    // before the controller starts, which separates placing the window in the active scene from
    // placing it in the controller's own.
    auto* controller =
        engine::Object::Create("Controller")->AddComponent<QorvSplashScreenController>();
    controller->prefabWindowLoaded = window;
    engine::Scene* first = controller->gameObject().scene();
    ASSERT_EQ(first, world().FindScene("First"));
    world().SetActiveScene(world().FindScene("Other"));
    ASSERT_EQ(controller->windowLoaded(), nullptr) << "not before its start";
    Frame(0.05);
    engine::Object* placed = controller->windowLoaded();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->scene(), world().FindScene("Other"));
    EXPECT_NE(placed->scene(), first);
    EXPECT_EQ(placed->transform().parent(), nullptr);
    // The image was added to the template, so finding it here shows that the components were
    // copied along.
    EXPECT_NE(placed->GetComponent<engine::Image>(), nullptr);
}

TEST_F(SplashTest, ControllerWithoutATemplateReportsItAndPlacesNothing) {
    auto* controller =
        engine::Object::Create("Controller")->AddComponent<QorvSplashScreenController>();
    // Counted after the controller exists, so only a placed window could change the number.
    const size_t objects = world().liveObjectCount();
    Frame(0.05);
    EXPECT_EQ(controller->windowLoaded(), nullptr);
    EXPECT_EQ(world().liveObjectCount(), objects);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "prefabWindowLoaded is not set"));
}

TEST_F(SplashTest, StartSplashControllerOnlyHoldsItsReferences) {
    auto* controller = engine::Object::Create("Start")->AddComponent<QorvStartSplashController>();
    auto* camera = engine::Object::Create("Camera")->AddComponent<engine::Camera>();
    Frame(0.05);
    EXPECT_EQ(controller->splashScreenCamera(), nullptr);
    controller->SetupCamera(camera);
    // Play must leave the camera reference as SetupCamera set it.
    controller->Play();
    EXPECT_EQ(controller->splashScreenCamera(), camera);
}

// The designers' splash scene, loaded and made active as the bootstrap does.
class SplashSceneTest : public SplashTest {
protected:
    engine::Scene* LoadSplash() {
        engine::Scene* loaded = nullptr;
        auto token = world().sceneLoaded().Add([&](engine::Scene* scene, engine::LoadSceneMode) {
            if (scene->name() != kSplashScene) return;
            loaded = scene;
            // Made active inside the load event, before the scene's components start; otherwise
            // the controller would place its window in the scene that was active before.
            world().SetActiveScene(scene);
        });
        world().LoadSceneAsync(kSplashScene);
        Frame(0.05);
        // The handler refers to a local of this function, so it must be removed before returning.
        world().sceneLoaded().Remove(token);
        return loaded;
    }
    template <class T>
    T* InScene(engine::Scene* scene) {
        // The search covers all loaded scenes, so the scene filter is needed; the first match
        // wins, and null means there is none.
        for (T* t : world().FindAllOfType<T>())
            if (t->gameObject().scene() == scene) return t;
        return nullptr;
    }
};

TEST_F(SplashSceneTest, SceneStartsReportsLoadedPlacesItsWindowAndShowsTexts) {
    engine::Scene* splash_scene = LoadSplash();
    ASSERT_NE(splash_scene, nullptr);
    EXPECT_EQ(log().ErrorCount(), 0u) << "the designer data loads cleanly";
    EXPECT_TRUE(Settings().splashScreenLoaded) << "started in the frame it loaded";

    auto* controller = InScene<QorvSplashScreenController>(splash_scene);
    ASSERT_NE(controller, nullptr);
    // Held as a Ref because the window is destroyed further down: the Ref then tests false, where
    // a plain pointer would dangle.
    engine::Ref<engine::Object> window = controller->windowLoaded();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->name(), "[Qorv]WindowLoaded(Clone)");
    EXPECT_EQ(window->scene(), splash_scene);
    EXPECT_EQ(window->transform().parent(), nullptr);

    auto* splash = InScene<QorvSplashScreen>(splash_scene);
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->textLoaded.get(), nullptr);
    EXPECT_NE(splash->logoImage.get(), nullptr);
    QorvLoader::UpdateStateLoader("Загрузка...");
    EXPECT_EQ(splash->textLoaded->text(), "Загрузка...");

    auto* start = InScene<QorvStartSplashController>(splash_scene);
    ASSERT_NE(start, nullptr);
    EXPECT_NE(start->backgroud.get(), nullptr);
    EXPECT_NE(start->splashScreenCamera(), nullptr);

    world().UnloadSceneAsync(splash_scene);
    // The unload is asynchronous and needs a frame to finish.
    Frame(0.05);
    EXPECT_FALSE(window) << "the window goes with the splash scene";
    // The splash is gone by now, so this text must be dropped without an error.
    QorvLoader::UpdateStateLoader("after the splash");
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(SplashSceneTest, ProjectPacketLoaderTextsReachTheSplashLabel) {
    engine::Scene* splash_scene = LoadSplash();
    ASSERT_NE(splash_scene, nullptr);
    auto* splash = InScene<QorvSplashScreen>(splash_scene);
    ASSERT_NE(splash, nullptr);
    auto* loader = engine::Resources::Load<QorvPacketLoader>("QorvPacketLoader");
    ASSERT_NE(loader, nullptr);
    std::vector<std::string> shown;
    loader->handleGlobalProgressState.AddListener([&](const std::string& text) {
        // Stands in for the bootstrap's wiring from loader to splash. The label is read back
        // straight after the call, so the list holds what the player would see and not just what
        // the loader sent.
        QorvLoader::UpdateStateLoader(text);
        shown.push_back(splash->textLoaded->text());
    });
    int done = 0;
    loader->allPacketLoaded.AddListener([&] { ++done; });
    loader->LoadPacket();
    // Those 250 ms must cover both pauses set in the project's loader asset; longer pauses there
    // would make this test fail.
    Frames(5, 0.05);
    EXPECT_EQ(done, 1);
    EXPECT_THAT(shown, ::testing::ElementsAre("Проверка обновлений...", "Загрузка завершена!"));
    EXPECT_EQ(sdk::Haptics::played().size(), 1u);
    EXPECT_EQ(log().ErrorCount(), 0u);
}

}  // namespace
