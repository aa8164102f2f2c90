/*
 * Follows on/off user settings from the designer asset through the save store to the rows on
 * screen. The service restores saved values into the asset's setups, and a settings list then
 * builds one row per setup whose toggle writes changes back. The fixture gives each test its own
 * content and save folders, and Restart swaps in a fresh world over the same files to imitate the
 * next run. Tests write the asset and any saved values before StartService, and place the list
 * after it, because rows are built only if the service exists. Event order matters throughout: a
 * value is saved before listeners hear of it, and the toggle's image changes last.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/content.h"
#include "engine/data/resources.h"
#include "engine/engine_modules.h"
#include "engine/save/persistent_data.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shell/bootstrap/qorv_loader.h"
#include "shell/user_settings/qorv_element_user_setup.h"
#include "shell/user_settings/qorv_settings_ui.h"
#include "shell/user_settings/qorv_ui_toggle.h"
#include "shell/user_settings/qorv_user_settings_registration.h"
#include "shell/user_settings/qorv_uses_game_settings.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using Qorv::QorvCore::QorvElementUserSetup;
using Qorv::QorvCore::QorvSettingsUi;
using Qorv::QorvCore::QorvUiToggle;
using Qorv::QorvCore::QorvUserGameSettingsSo;
using Qorv::QorvCore::QorvUserGameSetup;
using Qorv::QorvCore::QorvUsesGameSettings;
using Qorv::QorvCore::Scripts::Core::QorvLoader;

// Holds a temporary folder with "content" for assets and templates and "data" for saves. The
// setups asset is left to the test, since one test needs it to be absent.
class UserSettingsTest : public rwtest::EngineTest {
protected:
    // Both folders are set before Boot so that nothing is read from or saved to the default
    // places.
    void SetUp() override {
        std::filesystem::create_directories(root_ / "data");
        engine::Content::SetRoot((root_ / "content").string());
        engine::PersistentData::SetFolder(root_ / "data");
        Qorv::QorvCore::RegisterUserSettingsTypes();
        WriteRowTemplate();
        Boot();
    }
    // The world goes first, while its folders are still configured. The content root is shared by
    // the whole process, so it is put back for the tests that follow.
    void TearDown() override {
        world_.reset();
        engine::Content::SetRoot("content");
    }
    void Boot() {
        world().SetBuildList({"Main"});
        world().RegisterSceneBuilder("Main", [](engine::Scene&) { return true; });
        world().Boot({});
    }
    // The next run over the same designer data and save store.
    void Restart() {
        // The old world is destroyed before the new one is constructed, so the two never exist
        // side by side.
        world_.reset();
        world_ = std::make_unique<engine::World>();
        engine::InstallDefaultModules(*world_);
        // The save folder is set again for the new world, pointing at the same place, which is
        // what lets saved values carry over.
        engine::PersistentData::SetFolder(root_ / "data");
        Boot();
    }

    // The path is relative to the content root, and missing folders are created on the way.
    void Write(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = root_ / "content" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // setups: {Id, Name} pairs.
    void WriteSetups(const std::vector<std::pair<std::string, std::string>>& setups) {
        // The texts are pasted in without escaping, so ids and names must not contain quotes or
        // backslashes. The pairs {A, A} and {B, B} give two objects parted by a comma, and an
        // empty input gives an empty but valid array.
        std::string list;
        for (const auto& [id, name] : setups)
            list += std::string(list.empty() ? "" : ", ") + R"({"Id": ")" + id + R"(", "Name": ")" +
                    name + R"("})";
        Write("assets/QorvUserGameSettings.json",
              R"({"type": "QorvUserGameSettingsSo", "setups": [)" + list + "]}");
    }
    // Numbers in "fields" refer to component ids within the template: nameSetup 2 is the Text,
    // toggle 4 the QorvUiToggle, and imageController 3 the Image. Strings such as "On" name assets
    // instead. Both sprites share one texture, as the tests tell them apart by name.
    void WriteRowTemplate() {
        Write("assets/OnTexture.json", R"({"type": "Texture2D", "width": 2, "height": 2})");
        Write("assets/On.json", R"({"type": "Sprite", "texture": "OnTexture"})");
        Write("assets/Off.json", R"({"type": "Sprite", "texture": "OnTexture"})");
        Write("templates/Row.json", R"({"name": "Row", "components": [
            {"type": "RectTransform"},
            {"type": "QorvElementUserSetup", "fields": {"nameSetup": 2, "toggle": 4}}],
          "children": [
            {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "id": 2}]},
            {"name": "Toggle", "components": [{"type": "RectTransform"},
              {"type": "Image", "id": 3},
              {"type": "QorvUiToggle", "id": 4, "fields": {"imageController": 3,
                "onToggle": "On", "offToggle": "Off"}}]}]})");
    }

    // Runs the loader's action as the loader would, then the service's first frame.
    void StartService() {
        // Registration puts one action into the loader's first priority list. The size check also
        // holds when a test calls this again after Restart, so registrations do not pile up. A
        // failed ASSERT here leaves just this helper, not the calling test.
        QorvUsesGameSettings::RegisterAtStartup();
        auto& list = QorvLoader::SystemsInitializeFuncListFirstPriority();
        ASSERT_TRUE(list.has_value());
        ASSERT_EQ(list->size(), 1u);
        list->front()();
        Frame();
    }
    // Returns the same object the service works on, so listeners added through it before
    // StartService hear the restore.
    QorvUserGameSettingsSo* Asset() {
        return engine::Resources::Load<QorvUserGameSettingsSo>("QorvUserGameSettings");
    }
    // A settings list in the scene; it builds its rows at the next frame.
    engine::Object* PlaceList() {
        // Returns the object that receives the rows, not the one carrying the list. The template
        // and the content object are set before the frame runs, because that is when the list
        // reads them.
        engine::Object* holder = engine::Object::Create("Settings");
        engine::Object* content = engine::Object::Create("Content");
        content->transform().SetParent(&holder->transform(), false);
        auto* list = holder->AddComponent<QorvSettingsUi>();
        list->prefabSetupElement =
            engine::Ref<engine::Object>(engine::Resources::LoadTemplate("Row"));
        list->contentMenuSetup = content;
        Frame();
        return content;
    }
    // A child without the row component yields a null entry, so the size still equals the number
    // of children.
    std::vector<QorvElementUserSetup*> Rows(engine::Object* content) {
        std::vector<QorvElementUserSetup*> rows;
        for (engine::Transform* child : content->transform().children())
            rows.push_back(child->gameObject().GetComponent<QorvElementUserSetup>());
        return rows;
    }
    // Pass the opposite of the expected value as the fallback; a missing key then fails the check
    // instead of passing by chance.
    bool Saved(const std::string& key, bool fallback) {
        return engine::PersistentData::SaveStore().GetBool(key, fallback);
    }
    // Compares whole lines and counts them, so a message logged twice or with extra text is
    // noticed.
    size_t LinesEqualTo(engine::LogLevel level, const std::string& text) const {
        size_t n = 0;
        for (const auto& line : log_->Texts(level))
            n += line == text ? 1 : 0;
        return n;
    }

    // Must stay declared before root_, which is initialised from it.
    rwtest::TempFolder folder_{"rw-usersettings"};
    const std::filesystem::path root_ = folder_.path();
};

TEST_F(UserSettingsTest, LoaderActionCreatesRootServiceAndLogsInit) {
    // The asset exists but holds no setups, so the start is free of errors and nothing is
    // restored.
    WriteSetups({});
    StartService();
    ASSERT_TRUE(QorvUsesGameSettings::HasInstance());
    QorvUsesGameSettings* service = QorvUsesGameSettings::Instance();
    EXPECT_EQ(service->gameObject().name(), "[Qorv] Qorv.QorvCore.QorvUsesGameSettings");
    ASSERT_NE(service->transform().parent(), nullptr);
    EXPECT_EQ(service->transform().parent()->gameObject().name(), "[Qorv] Singletons");
    EXPECT_EQ(LinesEqualTo(engine::LogLevel::Info, "Init user settings"), 1u);
    EXPECT_EQ(service->gameSettingsSo.get(), Asset());
    EXPECT_EQ(log().ErrorCount(), 0u);
}

TEST_F(UserSettingsTest, MissingAssetWritesInformationLineAndBuildsNoRows) {
    // No asset was written. That is reported at information level, and the list placed afterwards
    // must treat it as a normal empty case too.
    StartService();
    EXPECT_EQ(LinesEqualTo(engine::LogLevel::Info,
                           "QorvUsesGameSettings:QorvUserSettings Not Loaded == null"),
              1u);
    log().Clear();
    engine::Object* content = PlaceList();
    EXPECT_TRUE(content->transform().children().empty());
    for (const auto& line : log().Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(UserSettingsTest, RestoreReadsSavedValuesWritesEveryKeyAndRaisesOnce) {
    WriteSetups({{"Music", "Музыка"}, {"Hints", "Hints"}});
    // One key is saved as off and the other is left absent, so a single restore covers both paths.
    engine::PersistentData::SaveStore().SetBool("Hints", false);
    struct Seen {
        bool value;
        bool saved_at_raise;
    };
    std::vector<std::vector<Seen>> seen(2);
    for (size_t i = 0; i < 2; ++i) {
        QorvUserGameSetup& setup = Asset()->setups[i];
        setup.StateChange.AddListener([&, i, id = setup.Id](const bool& value) {
            // The fallback is the inverse of the value raised, so saved_at_raise equals value only
            // if the key was already in the store. For Music, true is raised with a fallback of
            // false, and the recorded true must therefore come from the store.
            seen[i].push_back({value, Saved(id, !value)});
        });
    }
    StartService();
    ASSERT_EQ(seen[0].size(), 1u);
    ASSERT_EQ(seen[1].size(), 1u);
    EXPECT_TRUE(seen[0][0].value) << "an absent key reads as on";
    EXPECT_TRUE(seen[0][0].saved_at_raise) << "saved before the event";
    EXPECT_FALSE(seen[1][0].value);
    EXPECT_FALSE(seen[1][0].saved_at_raise);
    // Music had no key before, so the restore itself has written the default.
    EXPECT_TRUE(engine::PersistentData::SaveStore().Has("Music"));
    EXPECT_TRUE(Saved("Music", false));
    EXPECT_TRUE(Asset()->setups[0].State());
    EXPECT_FALSE(Asset()->setups[1].State());
    // The log line carries the setup's Name, while the store uses its Id.
    EXPECT_EQ(LinesEqualTo(engine::LogLevel::Info, "Музыка set state True"), 1u);
    EXPECT_EQ(LinesEqualTo(engine::LogLevel::Info, "Hints set state False"), 1u);
}

TEST_F(UserSettingsTest, SetupsSharingAnIdShareOneSavedValue) {
    WriteSetups({{"Shared", "First"}, {"Shared", "Second"}});
    StartService();
    // Only the second setup is changed in this run. After the restart both read the same key, so
    // the first comes back as off as well.
    Asset()->setups[1].SetState(false);
    EXPECT_FALSE(Saved("Shared", true));
    Restart();
    StartService();
    EXPECT_FALSE(Asset()->setups[0].State());
    EXPECT_FALSE(Asset()->setups[1].State());
}

TEST_F(UserSettingsTest, SetupWithoutIdIsSkippedAndNeverSavedUnderAnEmptyKey) {
    WriteSetups({{"", "Nameless"}, {"Ok", "Ok"}});
    StartService();
    // One error comes from the restore; the SetState call below adds the second. The state in
    // memory still changes, but nothing reaches the store.
    EXPECT_EQ(log().ErrorCount(), 1u);
    EXPECT_FALSE(Asset()->setups[0].State()) << "not restored";
    EXPECT_TRUE(Asset()->setups[1].State()) << "the others still are";
    Asset()->setups[0].SetState(true);
    EXPECT_TRUE(Asset()->setups[0].State());
    EXPECT_FALSE(engine::PersistentData::SaveStore().Has(""));
    EXPECT_EQ(log().ErrorCount(), 2u);
}

TEST_F(UserSettingsTest, ThrowingListenerDoesNotStopTheOtherSetupsRestoring) {
    WriteSetups({{"A", "A"}, {"B", "B"}});
    // The listener sits on the first setup, so B is restored after the failure and shows that the
    // loop went on.
    Asset()->setups[0].StateChange.AddListener(
        [](const bool&) { throw std::runtime_error("listener failed"); });
    StartService();
    EXPECT_TRUE(Asset()->setups[1].State());
    EXPECT_TRUE(Saved("B", false));
    // Either log level is accepted; what counts is that the text of the exception is not lost.
    EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "listener failed") ||
                log().Contains(engine::LogLevel::Error, "listener failed"));
}

TEST_F(UserSettingsTest, ListBuildsOneInitialisedRowPerSetupInOrder) {
    WriteSetups({{"Music", "Music"}, {"Hints", "Hints"}});
    engine::PersistentData::SaveStore().SetBool("Hints", false);
    StartService();
    // Drops the lines of the restore, which also logs "set state", so the counts below cover just
    // the building of the rows.
    log().Clear();
    engine::Object* content = PlaceList();
    const auto rows = Rows(content);
    ASSERT_EQ(rows.size(), 2u);
    const char* names[] = {"Music", "Hints"};
    const bool states[] = {true, false};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_NE(rows[i], nullptr);
        // The row points at the setup inside the asset, not at a copy, so its changes reach the
        // service's data.
        EXPECT_EQ(rows[i]->currentSetup(), &Asset()->setups[i]);
        EXPECT_EQ(rows[i]->nameSetup->text(), names[i]);
        QorvUiToggle* toggle = rows[i]->toggle.get();
        EXPECT_EQ(toggle->StateToggle(), states[i]);
        EXPECT_EQ(toggle->imageController->sprite()->name(), states[i] ? "On" : "Off");
        EXPECT_EQ(toggle->handleState.listenerCount(), 1u);
    }
    EXPECT_EQ(LinesEqualTo(engine::LogLevel::Info, "Кнопка настроек получачила значение True"), 1u);
    EXPECT_EQ(LinesEqualTo(engine::LogLevel::Info, "Кнопка настроек получачила значение False"),
              1u);
    EXPECT_EQ(LinesEqualTo(engine::LogLevel::Info, "Music set state True"), 0u)
        << "building a row writes nothing back";
}

TEST_F(UserSettingsTest, ClickSavesTheNewValueBeforeTheImageChanges) {
    WriteSetups({{"Music", "Music"}});
    StartService();
    QorvElementUserSetup* row = Rows(PlaceList()).at(0);
    QorvUiToggle* toggle = row->toggle.get();
    std::vector<std::string> sprite_at_change;
    std::vector<bool> saved_at_change;
    // Added after the restore, so it hears the click alone. At that moment the store must already
    // hold false, with true as the fallback, while the image still shows "On".
    Asset()->setups[0].StateChange.AddListener([&](const bool&) {
        sprite_at_change.push_back(toggle->imageController->sprite()->name());
        saved_at_change.push_back(Saved("Music", true));
    });
    toggle->Click();
    ASSERT_EQ(sprite_at_change.size(), 1u);
    EXPECT_EQ(sprite_at_change[0], "On");
    EXPECT_FALSE(saved_at_change[0]);
    EXPECT_EQ(toggle->imageController->sprite()->name(), "Off");
    EXPECT_FALSE(Asset()->setups[0].State());
}

TEST_F(UserSettingsTest, RowHiddenAndShownTwiceStillSavesOncePerClick) {
    WriteSetups({{"Music", "Music"}});
    StartService();
    QorvElementUserSetup* row = Rows(PlaceList()).at(0);
    for (int i = 0; i < 2; ++i) {
        row->gameObject().SetActive(false);
        // Hiding a row detaches it from its toggle and showing it attaches it again. Without the
        // detaching, two rounds would leave three listeners and one click would save three times.
        EXPECT_EQ(row->toggle->handleState.listenerCount(), 0u);
        row->gameObject().SetActive(true);
    }
    EXPECT_EQ(row->toggle->handleState.listenerCount(), 1u);
    int changes = 0;
    Asset()->setups[0].StateChange.AddListener([&](const bool&) { ++changes; });
    row->toggle->Click();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Saved("Music", true));
}

TEST_F(UserSettingsTest, ListWithoutTheServiceBuildsNothingAndCreatesNoService) {
    WriteSetups({{"Music", "Music"}});
    // The service was not started. The list has to check for it without creating it, hence the
    // HasInstance check that follows.
    engine::Object* content = PlaceList();
    EXPECT_TRUE(content->transform().children().empty());
    EXPECT_FALSE(QorvUsesGameSettings::HasInstance());
}

TEST_F(UserSettingsTest, ListWithBadWiringReportsOnceAndBuildsNothing) {
    WriteSetups({{"Music", "Music"}});
    // A valid template that lacks the row component, for the third case.
    Write("templates/Bare.json", R"({"name": "Bare", "components": [{"type": "RectTransform"}]})");
    StartService();
    struct Case {
        const char* name;
        const char* row_template;
        bool with_content;
    };
    // The content object is created in all three cases but handed to the list only if with_content
    // is set, so it can be checked for stray rows even when the list does not know it.
    for (Case c : {Case{"no template", nullptr, true}, Case{"no content", "Row", false},
                   Case{"template without row", "Bare", true}}) {
        SCOPED_TRACE(c.name);
        log().Clear();
        engine::Object* holder = engine::Object::Create("Settings");
        engine::Object* content = engine::Object::Create("Content");
        auto* list = holder->AddComponent<QorvSettingsUi>();
        if (c.row_template)
            list->prefabSetupElement =
                engine::Ref<engine::Object>(engine::Resources::LoadTemplate(c.row_template));
        if (c.with_content) list->contentMenuSetup = content;
        Frame();
        EXPECT_TRUE(content->transform().children().empty());
        // The lists of earlier cases are still in the scene and the log is cleared per case, so a
        // count of one also shows that they do not report again.
        EXPECT_EQ(log().ErrorCount(), 1u);
    }
}

// Reads the real content folder given by RW_CONTENT_DIR instead of a temporary one. It starts no
// service and touches no saves; loading the asset is the whole test.
class UserSettingsContentTest : public rwtest::EngineTest {
protected:
    void SetUp() override {
        engine::Content::SetRoot(RW_CONTENT_DIR);
        Qorv::QorvCore::RegisterUserSettingsTypes();
    }
    void TearDown() override { engine::Content::SetRoot("content"); }
};

TEST_F(UserSettingsContentTest, ShippedAssetLoadsWithoutErrors) {
    auto* asset = engine::Resources::Load<QorvUserGameSettingsSo>("QorvUserGameSettings");
    ASSERT_NE(asset, nullptr);
    // A setup with an empty Id would be skipped on restore and its changes would not be saved.
    for (const QorvUserGameSetup& setup : asset->setups)
        EXPECT_FALSE(setup.Id.empty()) << setup.Name;
    EXPECT_EQ(log().ErrorCount(), 0u);
}

}  // namespace
