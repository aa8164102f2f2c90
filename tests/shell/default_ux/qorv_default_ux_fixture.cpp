/*
 * Gives each test a temporary content folder and save folder, points the engine's static settings
 * at them and undoes that afterwards. SetUp writes the assets and window templates but does not
 * boot, so a test can still replace an asset or store a saved value before Start runs the module.
 * The lookups go from the live module to its settings and on to the built window, and give null at
 * the first missing link.
 */
#include "tests/shell/default_ux/qorv_default_ux_fixture.h"

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "engine/data/content.h"
#include "engine/data/resources.h"
#include "engine/save/persistent_data.h"
#include "sdk/platform.h"
#include "shell/default_ux/qorv_default_ux_registration.h"

namespace uxtest {

std::string ShippedContent() {
#ifdef RW_CONTENT_DIR
    return RW_CONTENT_DIR;
#else
    // Each parent_path drops one level: the file name, default_ux, shell and tests, which leaves
    // the repository root. The count must change if this file moves to another depth.
    const auto repo =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
    return (repo / "content").string();
#endif
}

void DefaultUxTest::SetUp() {
    // copy_file does not create folders, so assets has to exist before the copy.
    std::filesystem::create_directories(root_ + "/assets");
    std::filesystem::copy_file(ShippedContent() + "/assets/QorvDefaultUxInput.json",
                               root_ + "/assets/QorvDefaultUxInput.json");
    engine::Content::SetRoot(root_);
    engine::PersistentData::SetFolder(root_ + "/save");
    sdk::Platform::Reset();
    QorvDefaultUX::Scripts::RegisterDefaultUxTypes();

    // The bindings below all name the settings asset as their target, so a click calls an
    // operation on that asset and not on a component of the window.
    const std::string bind_settings = R"js({"asset": "QorvDefaultUxSettings"})js";
    Write("assets/QorvDefaultUxSettings.json", R"js({"type": "QorvDefaultUxSettings",
        "prefabWindowSettings": "Settings", "prefabWindowExitGame": "Exit"})js");
    // The three toggles cover different cases: ToggleSound is bound directly under the root, Other
    // has no binding, and ToggleVibro sits under an inactive Panel, where a search of active
    // objects alone would miss it.
    Write("templates/Settings.json", R"js({"name": "Settings", "components": [
        {"type": "RectTransform"}], "children": [
        {"name": "ToggleSound", "components": [{"type": "RectTransform"}, {"type": "Toggle",
          "fields": {"onValueChanged": [{"target": )js" +
                                         bind_settings +
                                         R"js(, "operation": "SetStateSoundGame",
                                          "dynamic": true}]}}]},
        {"name": "Other", "components": [{"type": "RectTransform"}, {"type": "Toggle"}]},
        {"name": "Panel", "active": false, "components": [{"type": "RectTransform"}], "children": [
          {"name": "ToggleVibro", "components": [{"type": "RectTransform"}, {"type": "Toggle",
            "fields": {"onValueChanged": [{"target": )js" +
                                         bind_settings +
                                         R"js(, "operation": "SetStateVibrationGame",
                                            "dynamic": true}]}}]}]}]})js");
    Write("templates/Exit.json", R"js({"name": "Exit", "components": [{"type": "RectTransform"}],
        "children": [{"name": "Yes", "components": [{"type": "RectTransform"}, {"type": "Button",
          "fields": {"onClick": [{"target": )js" +
                                     bind_settings + R"js(, "operation": "ExitGame"}]}}]}]})js");
    // One scene whose builder adds nothing is enough to boot, so what the tests find in the world
    // comes from the start-up module.
    world().SetBuildList({"First"});
    world().RegisterSceneBuilder("First", [](engine::Scene&) { return true; });
}

void DefaultUxTest::TearDown() {
    // These settings are static and outlive the test. Left alone, they would still name this
    // test's temporary folder when the next one runs.
    engine::Content::SetRoot("content");
    engine::PersistentData::SetFolder("persistent_data");
    sdk::Platform::Reset();
}

void DefaultUxTest::Write(const std::string& relative, const std::string& text) {
    const std::filesystem::path path = root_ + "/" + relative;
    std::filesystem::create_directories(path.parent_path());
    // Opening the stream truncates an existing file, so a second Write replaces an asset from
    // SetUp. The temporary stream closes at the end of the statement, which puts the whole text on
    // disk before any load.
    std::ofstream(path, std::ios::binary) << text;
}

void DefaultUxTest::RemoveSettingsAsset() {
    std::filesystem::remove(root_ + "/assets/QorvDefaultUxSettings.json");
}

void DefaultUxTest::Start() {
    world().Boot({QorvDefaultUX::Scripts::QorvDefaultUxStartupModule()});
    Frame();
}

// Passing true lets the search return a module on an inactive object; the back-key test needs this
// to reach a core it has switched off.
QorvDefaultUx* DefaultUxTest::Module() const {
    return engine::World::Current().FindFirstOfType<QorvDefaultUx>(true);
}

QorvDefaultUxSettings* DefaultUxTest::Settings() const {
    QorvDefaultUx* module = Module();
    return module ? module->settings() : nullptr;
}

engine::Object* DefaultUxTest::Core() const {
    QorvDefaultUx* module = Module();
    return module ? &module->gameObject() : nullptr;
}

// The path is relative to the window's root, as in "Panel/ToggleVibro". Null means no settings, no
// window, no object at the path or no Toggle on it.
engine::Toggle* DefaultUxTest::ToggleAt(const std::string& path) const {
    QorvDefaultUxSettings* settings = Settings();
    if (!settings || !settings->currentWindowSettings()) return nullptr;
    engine::Transform* found = settings->currentWindowSettings()->transform().Find(path);
    return found ? found->gameObject().GetComponent<engine::Toggle>() : nullptr;
}

std::string DefaultUxTest::Errors() {
    return ::testing::PrintToString(log().Texts(engine::LogLevel::Error));
}

}  // namespace uxtest
